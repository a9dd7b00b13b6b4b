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
  // Input that follows the screens (screen_kit.h).
  using Step = ScreenStep;
  static Step Click(const char* screen, int x, int y, std::function<void()> first = {}) {
    return {screen, x, y, 0, false, std::move(first)};
  }
  static Step Key(const char* screen, int key, std::function<void()> first = {}) {
    return {screen, 0, 0, key, false, std::move(first)};
  }
  // Runs the steps over the next `frames` presented frames of `on` (the
  // test's kit when null, or a close sweep's); StepsDone() tells how many were
  // taken.
  void FollowSteps(std::vector<Step> steps, int frames = 900, HeadlessKit* on = nullptr) {
    progress_ = FollowScreens(on ? *on : Kit(), std::move(steps), frames);
  }
  size_t StepsDone() const { return progress_ ? *progress_ : 0; }

  ::testing::AssertionResult FrameMatches(const std::string& name) const {
    return MatchesGolden(FrameSurface.pixels, kScreenWidth, {0, 0, kScreenWidth, kScreenHeight},
                         std::string(DH_SOURCE_DIR) + "/tests/ui/golden/" + name + ".png",
                         std::string(DH_BIN_DIR) + "/../golden-out");
  }

 private:
  std::shared_ptr<std::vector<std::string>> watched_;
  std::shared_ptr<const size_t> progress_;
};
