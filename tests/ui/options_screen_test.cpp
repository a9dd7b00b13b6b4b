// The options screen: its controls frame by frame over the edit copy, and its
// panel in both modes as the player sees it.
#include <gtest/gtest.h>

#include <string>

#include "online/server_setting.h"
#include "render/area.h"
#include "render/renderer.h"
#include "tests/ui/ui_fixture.h"
#include "text/alpha_text.h"
#include "ui/options_screen.h"

namespace {
class OptionsScreenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    PaintBackground(BackdropBuffer);
  }
  // One frame of the screen with the pointer at (x, y) and the left button
  // held or not.
  static int Frame(int x, int y, bool held, bool pressed) {
    Input.mouseX = x;
    Input.mouseY = y;
    InputHeld = held ? uint32_t{kInputLeftButton} : 0u;
    InputPressed = pressed ? uint32_t{kInputLeftButton} : 0u;
    return OptionsFrame(0);
  }
  static int Click(int x, int y) {
    if (const int r = Frame(x, y, true, true); r != 0) return r;
    return Frame(x, y, false, false);
  }
  static int ClickControl(int c) {
    const Rect& r = kOptionsControlRects[c];
    return Click(r.x + r.width / 2, r.y + r.height / 2);
  }
};

TEST_F(OptionsScreenTest, ControlsChangeOnlyTheCopy) {
  Options.optionFlags = WithDifficulty(WithLanguage(Options.optionFlags, 1), 0);
  ResetOptionsScreen(kOptionsGame);
  const OptionsScreenState& o = OptionsScreen();
  // The difficulty cycles Easy, Normal, Hard, Very Hard, Nightmare, Easy.
  for (int expected : {1, 2, 3, 4, 0}) {
    ASSERT_EQ(ClickControl(kControlDifficulty), 0);
    EXPECT_EQ(OptionDifficulty(o.edit.optionFlags), expected);
  }
  EXPECT_EQ(ClickControl(kControlLanguage), 0);
  EXPECT_EQ(OptionLanguage(o.edit.optionFlags), 0);
  EXPECT_EQ(ClickControl(kControlMusic), 0);
  EXPECT_FALSE(o.edit.optionFlags & kOptionMusic);
  EXPECT_EQ(ClickControl(kControlFullScreen), 0);
  EXPECT_EQ(ClickControl(kControlScaling), 0);
  EXPECT_EQ(o.fullScreen, 1);
  EXPECT_EQ(o.scaling, 1);
  EXPECT_EQ(OptionLanguage(Options.optionFlags), 1) << "the stored options wait for the close";
}

TEST_F(OptionsScreenTest, SlidersFollowTheDragAndStopAtTheirEnds) {
  ResetOptionsScreen(kOptionsFirstRun);
  const OptionsScreenState& o = OptionsScreen();
  const Rect& music = kOptionsControlRects[kControlMusicVolume];
  const int y = music.y + 8;
  ASSERT_EQ(Frame(music.x + 100, y, true, true), 0);
  EXPECT_EQ(o.edit.musicVolume, 100);
  ASSERT_EQ(Frame(music.x - 50, y + 40, true, false), 0);
  EXPECT_EQ(o.edit.musicVolume, 0);
  ASSERT_EQ(Frame(music.x + 400, y, true, false), 0);
  EXPECT_EQ(o.edit.musicVolume, 255);
  ASSERT_EQ(Frame(music.x + 400, y, false, false), 0);
  ASSERT_EQ(Frame(music.x + 10, y, false, false), 0);
  EXPECT_EQ(o.edit.musicVolume, 255) << "a moving pointer with the button up changes nothing";
  EXPECT_EQ(o.edit.effectsVolume, Options.effectsVolume);
}

TEST_F(OptionsScreenTest, WaysToClose) {
  struct Case {
    OptionsMode mode;
    int x, y;
    uint32_t key;
    int result;
  } cases[] = {
      {kOptionsGame, 100, 100, 0, 1},       // a click outside the panel applies
      {kOptionsGame, 480, 70, 0, 2},        // control 0 in a game: "Save & Quit"
      {kOptionsFirstRun, 480, 70, 0, 1},    // control 0 on the first start: close
      {kOptionsGame, 480, 300, kInputEscape, 1},
      {kOptionsGame, 480, 300, kInputEnter, 1},
  };
  for (const Case& c : cases) {
    ResetOptionsScreen(c.mode);
    int r = 0;
    if (c.key) {
      InputHeld = InputPressed = c.key;
      r = OptionsFrame(0);
    } else {
      r = Click(c.x, c.y);
    }
    EXPECT_EQ(r, c.result) << c.mode << " " << c.x << "," << c.y << " key " << c.key;
  }
  // The difficulty is fixed on the first start.
  ResetOptionsScreen(kOptionsFirstRun);
  EXPECT_EQ(ClickControl(kControlDifficulty), 0);
  EXPECT_EQ(OptionDifficulty(OptionsScreen().edit.optionFlags), OptionDifficulty(Options.optionFlags));
}

// The server control: a text entry that starts from the setting; an address
// (spaces around it dropped) or nothing (no server) is taken, anything else
// is refused with a notice, and a cancel keeps the copy.
TEST_F(OptionsScreenTest, TheServerIsEnteredAndChecked) {
  UseRankingServerSetting("rank.example.org");
  ResetOptionsScreen(kOptionsGame);
  const OptionsScreenState& o = OptionsScreen();
  EXPECT_EQ(o.server, "rank.example.org");
  int noticeRounds = 0;
  Kit().SetMessageHook([&noticeRounds](HeadlessKit& k) {
    const bool notice = !RunningScreens().empty() && std::string(RunningScreens().back()) == "notice";
    noticeRounds += notice;
    k.SetKey(KitKeyEnter, notice && noticeRounds % 2 == 1);  // pressed and let go in turn
  });
  struct Case {
    bool confirmed;
    const char* typed;
    const char* server;
    bool refused;
  } cases[] = {
      {true, " 10.0.0.2:8080 ", "10.0.0.2:8080", false},
      {true, "not an address!", "10.0.0.2:8080", true},
      {true, "host:70000", "10.0.0.2:8080", true},
      {false, "", "10.0.0.2:8080", false},  // cancelled
      {true, "", "", false},                // none: play without a server
  };
  int shown = Kit().TextEntriesShown();
  for (const Case& c : cases) {
    if (c.confirmed) Kit().QueueTextEntry(1, c.typed);
    noticeRounds = 0;
    ASSERT_EQ(ClickControl(kControlServer), 0) << c.typed;
    EXPECT_EQ(Kit().TextEntriesShown(), ++shown) << c.typed;
    EXPECT_EQ(o.server, c.server) << c.typed;
    EXPECT_EQ(noticeRounds > 0, c.refused) << c.typed;
  }
  Kit().SetMessageHook({});
  EXPECT_EQ(RankingServerText(), "rank.example.org") << "the setting waits for the close";
  UseRankingServerSetting(nullptr);
}

TEST_F(OptionsScreenTest, GoldenPanels) {
  struct Case {
    OptionsMode mode;
    int language;
    const char* name;
    const char* server;  // none, and one too long for the control
  } cases[] = {{kOptionsFirstRun, 0, "options_first_run_en", ""},
               {kOptionsGame, 1, "options_game_jp", "ranking.example.org:47210"},
               {kOptionsGame, 0, "options_game_en", ""},
               {kOptionsBattle, 0, "options_battle_en", ""}};
  for (const Case& c : cases) {
    UseRankingServerSetting(c.server);
    Options = kDefaultOptions;
    Options.optionFlags = WithDifficulty(WithLanguage(Options.optionFlags, c.language), 2);
    LoadLanguage(c.language);
    ASSERT_EQ(LoadLanguagePictures(), 0);
    ResetOptionsScreen(c.mode);
    PaintBackground(FrameSurface);
    DrawOptionsPanel(FrameSurface);
    EXPECT_TRUE(MatchesGolden(FrameSurface.pixels, kScreenWidth, {250, 28, 460, 483},
                              std::string(DH_SOURCE_DIR) + "/tests/ui/golden/" + c.name + ".png",
                              std::string(DH_BIN_DIR) + "/../golden-out"))
        << c.name;
  }
  // The sheets are shared by the tests that follow.
  Options = kDefaultOptions;
  LoadLanguage(0);
  ASSERT_EQ(LoadLanguagePictures(), 0);
  UseRankingServerSetting(nullptr);
}
// "Save & Quit" ends clear of the version text in both languages; in a
// battle only its bar is dimmed, and the version stays as it is.
TEST_F(OptionsScreenTest, SaveAndQuitStaysClearOfTheVersion) {
  SetAlphaDigitStyle(5, 1);
  const int versionLeft = 687 - MeasureAlphaText("Ver 1.00F", 1);
  SetAlphaDigitStyle(0, 0);
  const Rect version = {versionLeft - 2, 70, 690 - versionLeft, 26};
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    Options = kDefaultOptions;
    Options.optionFlags = WithLanguage(Options.optionFlags, language);
    LoadLanguage(language);
    auto draw = [](OptionsMode mode) {
      ResetOptionsScreen(mode);
      FillRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight, 0);
      DrawOptionsPanel(FrameSurface);
      return std::vector<Pixel>(FrameSurface.pixels, FrameSurface.pixels + kScreenWidth * kScreenHeight);
    };
    const std::vector<Pixel> game = draw(kOptionsGame), battle = draw(kOptionsBattle);
    auto at = [](const std::vector<Pixel>& f, int x, int y) { return f[static_cast<size_t>(y) * kScreenWidth + x]; };
    for (int y = 53; y < 89; ++y)
      for (int x = versionLeft - 7; x < versionLeft - 3; ++x)
        ASSERT_EQ(at(game, x, y), 0x1CE7) << "the words reach the version at " << x << "," << y;
    // The version's letters and the panel around them, not the bar under them.
    for (int y = version.y; y < version.y + version.height; ++y)
      for (int x = version.x; x < version.x + version.width; ++x)
        if (at(game, x, y) != 0x1CE7) {
          ASSERT_EQ(at(battle, x, y), at(game, x, y)) << "the version changed in a battle at " << x << "," << y;
        }
    EXPECT_NE(at(battle, 340, 60), at(game, 340, 60)) << "the withheld bar is dimmed";
  }
}
}  // namespace
