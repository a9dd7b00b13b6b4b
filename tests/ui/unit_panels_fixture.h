// Screens about units: the screen test kit with the game's pictures and the
// language loaded, and a fight on floor 0 to show (see dungeon_scene.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "tests/support/dungeon_scene.h"
#include "tests/ui/ui_fixture.h"

class UnitScreenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    static bool loaded = false;
    if (!loaded) {
      Options.optionFlags = WithLanguage(Options.optionFlags, 0);
      ASSERT_EQ(LoadTitleImages(), 0);
      ASSERT_EQ(LoadGameImages(), 0);
      loaded = true;
    }
    SetLanguage(0);
  }
  void TearDown() override {
    SetLanguage(0);
    SetBattleMode(false);
    UiTest::TearDown();
  }
  static void SetLanguage(int language) {
    Options.optionFlags = WithLanguage(Options.optionFlags, language);
    LoadLanguage(language);
    ASSERT_EQ(LoadLanguagePictures(), 0);
  }
  // The animation clock as on frame `frame`.
  static void PinClock(uint32_t frame) {
    FrameCounter = frame - 1;
    TickFrameClock();
    AnimTicks = frame;
  }
  // Records the innermost running screen at every presented frame.
  void WatchScreens(int frames) {
    auto seen = std::make_shared<std::vector<std::string>>();
    for (int f = 0; f < frames; ++f)
      At(f, [seen](HeadlessKit&) { seen->push_back(RunningScreens().empty() ? "" : RunningScreens().back()); });
    watched_ = seen;
  }
  std::vector<std::string> Watched() const { return watched_ ? *watched_ : std::vector<std::string>{}; }
  bool Saw(const std::string& screen) const {
    for (const auto& s : Watched())
      if (s == screen) return true;
    return false;
  }
  // Input that follows the screens rather than frame numbers: each step
  // waits until its screen has been the innermost one for three frames, then
  // clicks (or presses a key) for one frame.
  struct Step {
    std::string screen;
    int x = 0, y = 0;
    int key = 0;  // a key instead of a click
    bool right = false;
    std::function<void()> first;  // runs just before the input
  };
  static Step Click(const char* screen, int x, int y, std::function<void()> first = {}) {
    return {screen, x, y, 0, false, std::move(first)};
  }
  static Step Key(const char* screen, int key, std::function<void()> first = {}) {
    return {screen, 0, 0, key, false, std::move(first)};
  }
  // Runs the steps over the next `frames` presented frames; StepsDone() tells
  // how many were taken.
  void FollowSteps(std::vector<Step> steps, int frames = 900) {
    struct Progress {
      std::vector<Step> steps;
      size_t next = 0;
      int settled = 0;
      const Step* held = nullptr;
    };
    auto p = std::make_shared<Progress>();
    p->steps = std::move(steps);
    progress_ = std::shared_ptr<size_t>(p, &p->next);
    for (int f = 0; f < frames; ++f)
      At(f, [p](HeadlessKit& k) {
        if (p->held || p->next >= p->steps.size()) return;
        const Step& s = p->steps[p->next];
        if (RunningScreens().empty() || s.screen != RunningScreens().back()) {
          p->settled = 0;
          return;
        }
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
        k.AtTime(k.NowUs() + 40000, [p](HeadlessKit& kit) {
          if (p->held->key) kit.SetKey(p->held->key, false);
          else kit.SetMouseButtons(0);
          p->held = nullptr;
        });
        p->settled = 0;
        ++p->next;
      });
  }
  size_t StepsDone() const { return progress_ ? *progress_ : 0; }

  ::testing::AssertionResult FrameMatches(const std::string& name) const {
    return MatchesGolden(FrameSurface.pixels, kScreenWidth, {0, 0, kScreenWidth, kScreenHeight},
                         std::string(DH_SOURCE_DIR) + "/tests/ui/golden/" + name + ".png",
                         std::string(DH_BIN_DIR) + "/../golden-out");
  }

 private:
  std::shared_ptr<std::vector<std::string>> watched_;
  std::shared_ptr<size_t> progress_;
};
