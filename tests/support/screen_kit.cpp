#include "tests/support/screen_kit.h"

#include <gtest/gtest.h>

#include "shell/frame_loop.h"

void ClickAt(HeadlessKit& kit, int frame, int x, int y, bool right) {
  const int button = right ? 2 : 1;
  kit.AtFrame(frame, [=](HeadlessKit& k) {
    k.SetMouse(x, y);
    k.SetMouseButtons(button);
  });
  kit.AtFrame(frame + 1, [](HeadlessKit& k) { k.SetMouseButtons(0); });
}

void PressKeyAt(HeadlessKit& kit, int frame, int keyCode) {
  kit.AtFrame(frame, [=](HeadlessKit& k) { k.SetKey(keyCode, true); });
  kit.AtFrame(frame + 1, [=](HeadlessKit& k) { k.SetKey(keyCode, false); });
}

void MoveAt(HeadlessKit& kit, int frame, int x, int y) {
  kit.AtFrame(frame, [=](HeadlessKit& k) { k.SetMouse(x, y); });
}

void CloseAt(HeadlessKit& kit, int frame) {
  kit.AtFrame(frame, [](HeadlessKit& k) { k.RequestClose(); });
}

void ExpectCloseSweep(const std::function<int()>& piece, int maxFrame,
                      const std::function<void(HeadlessKit&)>& prepare) {
  KitBackend* const installed = KitActiveBackend();
  auto* outer = dynamic_cast<HeadlessKit*>(installed);
  ASSERT_NE(outer, nullptr) << "the close sweep needs a headless kit installed";
  // Without it no frame reaches the kit, so no close ever comes: a hang.
  ASSERT_TRUE(PresentFlags & kPresentEndsFrame) << "the close sweep needs PresentFlags to end frames";
  for (int n = 0; n <= maxFrame; ++n) {
    SCOPED_TRACE("window closed at frame " + std::to_string(n));
    HeadlessKit kit;
    kit.AdvanceUs(outer->NowUs() - kit.NowUs());  // the clock never runs backwards
    kit.SetWatchdog(int64_t{600} * 1000000);
    if (prepare) prepare(kit);
    int framesAtClose = -1;
    kit.AtFrame(n, [&](HeadlessKit& k) {
      framesAtClose = k.FramesPresented();
      k.RequestClose();
    });
    const int64_t period = FramePeriodUs;
    const size_t depth = RunningScreens().size();
    KitUseBackend(&kit);
    const int result = piece();
    KitUseBackend(installed);
    outer->AdvanceUs(kit.NowUs() - outer->NowUs());
    // One closing frame's report is enough: the sweep stops at the first fault.
    bool ok = true;
    auto check = [&ok](bool holds) {
      ok = ok && holds;
      return holds;
    };
    EXPECT_TRUE(check(FramePeriodUs == period)) << "FramePeriodUs " << FramePeriodUs << ", was " << period;
    EXPECT_TRUE(check(RunningScreens().size() == depth)) << "loop depth " << RunningScreens().size() << ", was " << depth;
    if (framesAtClose < 0) {
      EXPECT_NE(result, -1) << "-1 with the window still open";
      break;  // ended before frame n: every later n would do the same
    }
    EXPECT_TRUE(check(result == -1)) << "returned " << result << " after the close";
    EXPECT_TRUE(check(kit.FramesPresented() == framesAtClose)) << "a frame was presented after the close";
    EXPECT_TRUE(check(!kit.WatchdogFired())) << "the watchdog closed the window";
    if (!ok) break;
  }
}
