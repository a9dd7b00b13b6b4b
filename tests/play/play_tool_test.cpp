// `dhqr-tool play` end to end: the real game program with the built archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "render/png_io.h"
#include "resources/options.h"
#include "tests/play/tool_run.h"
#include "tests/support/headless.h"

TEST(PlayToolTest, ExitStatusTellsScriptErrorsFromFailedWaits) {
  TempDir dir;
  struct Case {
    const char* script;
    int status;
    const char* err;
  } cases[] = {
      {"frames 1\n# fine so far\nclik 5 5\n", 2, "line 3: unknown action 'clik'"},
      {"frames 2\nshot x\n", 2, "line 2: shot needs --shots DIR"},
      {"wait no-such-screen 5\n", 1, "line 1: wait no-such-screen: not the innermost screen after 5 frames"},
      {"frames 3\nclose\nframes 9\n", 0, ""},
  };
  for (const Case& c : cases) {
    const ToolRun r = Play(dir, c.script);
    EXPECT_EQ(r.status, c.status) << c.script << r.err;
    if (*c.err) {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    EXPECT_EQ(r.err.find("usage:"), std::string::npos) << r.err;
  }
  // The window's close button: the game shuts down and a last state follows.
  EXPECT_EQ(Play(dir, "frames 3\nclose\n").out.rfind("{\"frame\":3,\"screens\":[],\"fps\":", 0), 0u);
}

// `start` passes the first start's options, the opening and the title; in
// the dungeon a click on the speed button starts time.
TEST(PlayToolTest, StartWaitClickShotAndStateInTheDungeon) {
  TempDir dir;
  const ToolRun r = Play(dir,
                     "start 300\n"
                     "click 585 25\n"
                     "frames 2\n"
                     "shot after-click\n"
                     "state\n",
                     "--shots " + dir.File("shots") + " --seed 3");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("{\"frame\":", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\"screens\":[\"dungeon\"],\"fps\":"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"gameSpeed\":1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"tutorialStep\":100"), std::string::npos) << "start declines the tutorial: " << r.out;
  PngImage png;
  std::string error;
  ASSERT_EQ(ReadPng(dir.File("shots/after-click.png"), png, error), 0) << error;
  EXPECT_EQ(png.width * png.height, 960 * 540);
}

// The first start asks for the options before anything else; the language
// chosen there is the game's from then on.
TEST(PlayToolTest, FirstStartChoosesTheLanguage) {
  struct Case {
    const char* locale;  // preselects the language
    int languageClicks;
    int language;  // the stored choice: 0 English, 1 Japanese
  } cases[] = {{"ja_JP.UTF-8", 1, 0}, {"ja_JP.UTF-8", 2, 1}, {"en_US.UTF-8", 0, 0}, {"ja_JP.UTF-8", 0, 1},
               {"C", 1, 1}};
  for (const Case& c : cases) {
    TempDir dir;
    std::string script = "wait options 100\n";
    for (int i = 0; i < c.languageClicks; ++i) script += "click 404 160\nframes 2\n";
    script += "press Enter\nstart\nstate\n";
    const ToolRun r = Play(dir, script, "--dir " + dir.File("player"), c.locale);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"screens\":[\"dungeon\"]"), std::string::npos) << r.out;
    OptionsRecord stored;
    ASSERT_EQ(ReadOptionsFile(dir.File("player/opt.sys").c_str(), &stored), 0);
    EXPECT_EQ(OptionLanguage(stored.optionFlags), c.language);
    EXPECT_EQ(stored.setupCount, 1u);
  }
}

// Options changed in a game stay for the next start, which goes straight to
// the opening; "Save & Quit" ends the program with the game saved.
TEST(PlayToolTest, GameOptionsAndSaveAndQuit) {
  TempDir dir;
  const std::string player = "--dir " + dir.File("player");
  ASSERT_EQ(Play(dir, "start\nclose\n", player).status, 0);
  const ToolRun change = Play(dir,
                              "start\n"
                              "click 904 32\n"        // options: the difficulty notice first
                              "wait message\n"
                              "press Enter\n"
                              "wait options\n"
                              "click 420 420\n"       // difficulty Normal
                              "frames 2\n"
                              "click 372 472\n"       // full screen: yes
                              "frames 2\n"
                              "press Escape\n"
                              "wait dungeon\n"
                              "frames 3\n"
                              "click 904 32\n"
                              "wait options\n"
                              "click 480 70\n"        // Save & Quit
                              "frames 200\n",
                              player);
  ASSERT_EQ(change.status, 0) << change.err;
  EXPECT_EQ(change.out.rfind("{\"frame\":", 0), 0u) << "the game ended by itself: " << change.out;
  EXPECT_NE(change.out.find("\"screens\":[]"), std::string::npos) << change.out;
  EXPECT_TRUE(std::filesystem::exists(dir.File("player/save_dhqr_1.dat")));
  EXPECT_NE(Slurp(dir.File("player/settings.ini")).find("fullscreen = yes"), std::string::npos);

  const ToolRun again = Play(dir, "wait picture 100\nstart\nstate\n", player);
  ASSERT_EQ(again.status, 0) << again.err;
  OptionsRecord stored;
  ASSERT_EQ(ReadOptionsFile(dir.File("player/opt.sys").c_str(), &stored), 0);
  EXPECT_EQ(OptionDifficulty(stored.optionFlags), 1);
  EXPECT_EQ(stored.setupCount, 1u);
}

// The game takes a whole options record as it stands, values the options
// screen never writes included, and so does the monkey's file check.
TEST(PlayToolTest, MonkeyJudgesTheOptionsFileAsTheGameReadsIt) {
  struct Case {
    int language, difficulty;
  } cases[] = {{5, 0}, {1, 7}};
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("player"));
    OptionsRecord options = kDefaultOptions;
    options.optionFlags = WithDifficulty(WithLanguage(options.optionFlags, c.language), c.difficulty);
    options.setupCount = 1;
    ASSERT_EQ(WriteOptionsFile(dir.File("player/opt.sys").c_str(), options), 0);
    const ToolRun r = PlayWith(dir, "--monkey 60 --seed 5 --dir " + dir.File("player"));
    EXPECT_EQ(r.status, 0) << c.language << " " << c.difficulty << ": " << r.err;
  }
}
