// `dhqr-tool play` end to end: the real game program with the built archives.
#include <gtest/gtest.h>

#include <string>

#include "render/png_io.h"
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

// Follows the game's current first screen, the dungeon: a click on the speed
// button starts time.
TEST(PlayToolTest, WaitClickShotAndStateOnTheFirstScreen) {
  TempDir dir;
  const ToolRun r = Play(dir,
                     "wait dungeon 300\n"
                     "click 585 25\n"
                     "frames 2\n"
                     "shot after-click\n"
                     "state\n",
                     "--shots " + dir.File("shots") + " --seed 3");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("{\"frame\":", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\"screens\":[\"dungeon\"],\"fps\":"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"gameSpeed\":1"), std::string::npos) << r.out;
  PngImage png;
  std::string error;
  ASSERT_EQ(ReadPng(dir.File("shots/after-click.png"), png, error), 0) << error;
  EXPECT_EQ(png.width * png.height, 960 * 540);
}
