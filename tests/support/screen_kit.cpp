/*
 * Schedules test input on a HeadlessKit, either by presented frame or by which screen is
 * innermost, and sweeps a modal piece with the window closed at each frame in turn. Each click or
 * key helper registers a press callback at frame n and a release at frame n + 1 through AtFrame.
 * FollowScreens shares one heap Progress among all its per-frame callbacks and its timed release
 * callbacks, so step state carries from frame to frame. ExpectCloseSweep restores the saved game,
 * run and random state before each run, installs a fresh kit as the active backend only while
 * `piece` runs, then reinstalls the original backend and checks.
 */
#include "tests/support/screen_kit.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "dungeon/game_state.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "tests/support/possessions.h"

void ClickAt(HeadlessKit& kit, int frame, int x, int y, bool right) {
  // Button value for SetMouseButtons: 2 for right, 1 for left; the frame + 1 callback sets 0, so
  // the click is down for one frame.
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

// The same callback is registered on each frame 0..frames-1, and a call takes at most one step, so
// steps that need more frames than given are never taken.
std::shared_ptr<const size_t> FollowScreens(HeadlessKit& kit, std::vector<ScreenStep> steps, int frames) {
  struct Progress {
    std::vector<ScreenStep> steps;
    size_t next = 0;
    int settled = 0;
    // The step whose key or button is still down; while it is set every frame callback returns
    // early, so no step starts before the timed release.
    const ScreenStep* held = nullptr;
  };
  auto p = std::make_shared<Progress>();
  p->steps = std::move(steps);
  for (int f = 0; f < frames; ++f)
    kit.AtFrame(f, [p](HeadlessKit& k) {
      if (p->held || p->next >= p->steps.size()) return;
      const ScreenStep& s = p->steps[p->next];
      // Any frame whose innermost screen is not the step's screen resets the count, so the three
      // settled frames must be consecutive.
      if (RunningScreens().empty() || s.screen != RunningScreens().back()) {
        p->settled = 0;
        return;
      }
      // For example, the third consecutive matching frame makes settled 3 and acts; the first two
      // return.
      if (++p->settled < 3) return;
      if (s.first) s.first();
      if (s.key) {
        k.SetKey(s.key, true);
      } else {
        k.SetMouse(s.x, s.y);
        k.SetMouseButtons(s.right ? 2 : 1);
      }
      // Released by time, not by frame: a screen may wait for the release
      // without showing a frame.
      p->held = &s;
      // 40000 us is 40 ms of kit time. `held` points into p->steps, which is not resized after the
      // move, so the pointer stays valid.
      k.AtTime(k.NowUs() + 40000, [p](HeadlessKit& kit) {
        if (p->held->key) kit.SetKey(p->held->key, false);
        else kit.SetMouseButtons(0);
        p->held = nullptr;
      });
      // Reset so the next step waits its own three frames, even when it names the same screen.
      p->settled = 0;
      ++p->next;
    });
  // Aliasing constructor: the result points at the step counter but keeps the whole Progress
  // alive.
  return std::shared_ptr<const size_t>(p, &p->next);
}

void ExpectCloseSweep(const std::function<int()>& piece, int maxFrame,
                      const std::function<void(HeadlessKit&)>& prepare) {
  // Saved so it can be reinstalled after each run of `piece`.
  KitBackend* const installed = KitActiveBackend();
  auto* outer = dynamic_cast<HeadlessKit*>(installed);
  ASSERT_NE(outer, nullptr) << "the close sweep needs a headless kit installed";
  // Without it no frame reaches the kit, so no close ever comes: a hang.
  ASSERT_TRUE(PresentFlags & kPresentEndsFrame) << "the close sweep needs PresentFlags to end frames";
  const auto startState = std::make_unique<GameState>(State());
  const RunState startRun = Run();
  // The random numbers too start the same each time (a recruit's temper).
  const uint32_t seed = static_cast<uint32_t>(KitRandom(0x3FFFFFFF));
  const Possessions before = TakePossessions();
  std::vector<std::pair<int, Possessions>> changed;  // closes that left something changed
  std::optional<Possessions> completed;             // what the whole run left
  for (int n = 0; n <= maxFrame; ++n) {
    SCOPED_TRACE("window closed at frame " + std::to_string(n));
    State() = *startState;
    Run() = startRun;
    KitSeedRandom(seed);
    HeadlessKit kit;
    // Starts the fresh kit's clock at the installed kit's time.
    kit.AdvanceUs(outer->NowUs() - kit.NowUs());  // the clock never runs backwards
    // Watchdog after 600 seconds of kit time.
    kit.SetWatchdog(int64_t{600} * 1000000);
    if (prepare) prepare(kit);
    int framesAtClose = -1;
    // Stays -1 when `piece` returns before frame n is reached, which tells a finished run from a
    // closed one.
    kit.AtFrame(n, [&](HeadlessKit& k) {
      framesAtClose = k.FramesPresented();
      k.RequestClose();
    });
    const int64_t period = FramePeriodUs;
    const size_t depth = RunningScreens().size();
    KitUseBackend(&kit);
    const int result = piece();
    KitUseBackend(installed);
    // Carries the time the run used back to the installed kit.
    outer->AdvanceUs(kit.NowUs() - outer->NowUs());
    // One closing frame's report is enough: the sweep stops at the first fault.
    bool ok = true;
    // Passes each result through to EXPECT_TRUE while recording whether all of them held.
    auto check = [&ok](bool holds) {
      ok = ok && holds;
      return holds;
    };
    EXPECT_TRUE(check(FramePeriodUs == period)) << "FramePeriodUs " << FramePeriodUs << ", was " << period;
    EXPECT_TRUE(check(RunningScreens().size() == depth)) << "loop depth " << RunningScreens().size() << ", was " << depth;
    if (framesAtClose < 0) {
      EXPECT_NE(result, -1) << "-1 with the window still open";
      completed = TakePossessions();
      break;  // ended before frame n: every later n would do the same
    }
    EXPECT_TRUE(check(result == -1)) << "returned " << result << " after the close";
    EXPECT_TRUE(check(kit.FramesPresented() == framesAtClose)) << "a frame was presented after the close";
    EXPECT_TRUE(check(!kit.WatchdogFired())) << "the watchdog closed the window";
    if (!ok) break;
    Possessions after = TakePossessions();
    // Only runs that changed possessions are kept, paired with their close frame, for the
    // comparison after the loop.
    if (!PossessionsChange(before, after).empty()) changed.emplace_back(n, std::move(after));
  }
  // A changed run passes only if it matches what the complete run left; when no run completed by
  // maxFrame, any change fails.
  for (const auto& [n, after] : changed) {
    if (completed && PossessionsChange(*completed, after).empty()) continue;
    ADD_FAILURE() << "window closed at frame " << n << ": what the player owns changed:\n"
                  << PossessionsChange(before, after)
                  << (completed ? "and not as the whole run changed it, whose end differs in:\n" + PossessionsChange(*completed, after)
                                : "and the whole run did not end by the last frame");
    break;  // the first such close says enough
  }
}
