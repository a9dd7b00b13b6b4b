// The screen test kit itself: timed input, the watchdog, the input helpers
// and the close sweep, on tiny loops built from the real frame loop.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit_keys.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/screen_kit.h"

using ScreenKitTest = ShellTest;

namespace {
constexpr int64_t kSecond = 1000000;

// A tiny modal piece: waits for the buttons to be released, then runs its own
// loop until a click, at its own rate.
int TinyModal() {
  if (WaitInputRelease() == -1) return -1;
  return RunFrameLoop("tiny", [](int) { return (InputPressed & kInputLeftButton) ? 1 : 0; }, 20);
}

// Faults the sweep must catch.
int PresentsAfterTheClose() {
  const int result = TinyModal();
  KitFlip();  // a "closing" frame shown regardless
  return result;
}
int LeavesItsRateBehind() {
  const int result = TinyModal();
  FramePeriodUs = 1000;
  return result;
}
}  // namespace

TEST_F(ScreenKitTest, TimedInputArrivesWhileNothingIsPresented) {
  kit.SetMouseButtons(1);
  const int64_t start = kit.NowUs();
  kit.AtTime(start + 200000, [](HeadlessKit& k) { k.SetMouseButtons(0); });
  EXPECT_EQ(WaitInputRelease(), 0);
  EXPECT_EQ(kit.FramesPresented(), 0);
  EXPECT_GE(kit.NowUs(), start + 200000);
  EXPECT_LT(kit.NowUs(), start + 200000 + 20000);  // within one of the wait's 10 ms sleeps

  // Scheduled by frame instead, the release never comes: the watchdog ends the wait.
  kit.SetMouseButtons(1);
  kit.AtFrame(1, [](HeadlessKit& k) { k.SetMouseButtons(0); });
  kit.SetWatchdog(5 * kSecond);
  EXPECT_EQ(WaitInputRelease(), -1);
  EXPECT_TRUE(kit.WatchdogFired());
}

TEST_F(ScreenKitTest, WatchdogClosesAScreenThatNeverLeaves) {
  for (bool shift : {false, true}) {  // Shift lifts the limiter: no sleeps, only presents
    SCOPED_TRACE(shift ? "limiter off" : "limiter on");
    HeadlessKit k;
    KitUseBackend(&k);
    k.SetKey(KitKeyLeftShift, shift);
    k.SetWatchdog(3 * kSecond);
    int frames = 0;
    EXPECT_EQ(RunFrameLoop("stuck", [&](int) { ++frames; return 0; }, 30), -1);
    EXPECT_TRUE(k.WatchdogFired());
    EXPECT_NEAR(frames, 93, 2);
    EXPECT_TRUE(RunningScreens().empty());
  }
  KitUseBackend(&kit);
}

TEST_F(ScreenKitTest, WatchdogAbortsAProgramThatIgnoresTheClose) {
  EXPECT_DEATH(
      {
        kit.SetWatchdog(kSecond);
        for (;;) {
          KitProcessMessages();
          KitSleepUs(10000);
        }
      },
      "still runs");
}

TEST_F(ScreenKitTest, ClickAndKeyHelpersPressOnOneFrameAndReleaseOnTheNext) {
  ClickAt(kit, 2, 120, 45, true);
  PressKeyAt(kit, 4, KitKeyEscape);
  MoveAt(kit, 5, 300, 200);
  CloseAt(kit, 7);
  std::vector<uint32_t> held;
  std::vector<int> x;
  EXPECT_EQ(RunFrameLoop("test", [&](int) {
              held.push_back(InputHeld);
              x.push_back(Input.mouseX);
              return 0;
            }, 30), -1);
  const uint32_t right = kInputRightButton | kInputRightButtonCopy;
  EXPECT_EQ(held, (std::vector<uint32_t>{0, 0, right, 0, kInputEscape, 0, 0}));
  EXPECT_EQ(x, (std::vector<int>{0, 0, 120, 120, 120, 300, 300}));
}

TEST_F(ScreenKitTest, CloseSweepPassesASoundModalAndCatchesFaults) {
  // Closed at every frame up to the click, and the sweep stops once the piece
  // ends by itself first. The piece starts with the button still held.
  auto prepare = [](HeadlessKit& k) {
    k.SetMouseButtons(1);
    k.AtTime(k.NowUs() + 50000, [](HeadlessKit& kk) { kk.SetMouseButtons(0); });
    ClickAt(k, 3, 10, 10);
  };
  ExpectCloseSweep(TinyModal, 6, prepare);
  EXPECT_EQ(FramePeriodUs, kGameFramePeriodUs);

  EXPECT_NONFATAL_FAILURE(ExpectCloseSweep(PresentsAfterTheClose, 5),
                          "a frame was presented after the close");
  EXPECT_NONFATAL_FAILURE(ExpectCloseSweep(LeavesItsRateBehind, 0), "FramePeriodUs");
  FramePeriodUs = kGameFramePeriodUs;
}
