// The chronicle as a player opens it, in each language, on a game saved with
// its history: with the C key from the dungeon screen, its two views, and from
// the score screen's control.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/play/tool_run.h"

namespace {

// A pointer moved onto a spot before it is clicked, as a hand does.
std::string Tap(int x, int y) {
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  return "move " + at + "\nframes 2\nclick " + at + "\n";
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(ChroniclePlayTest, OpensWithTheCKeyAndFromTheScoreScreen) {
  struct Case {
    const char* name;
    const char* options;  // the first start's options: English is one click away
  } cases[] = {{"english", "wait options 100\nclick 404 160\nframes 2\npress Enter\n"}, {"japanese", ""}};
  // DH_CHRONICLE_SHOTS=DIR keeps the pictures for a look.
  const char* shotsDir = std::getenv("DH_CHRONICLE_SHOTS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // An hour and a half played by the strategy player, its chronicle beside the save.
    const std::string made = std::string(DH_BIN_DIR) + "/dhqr-tool sim --auto --seed 4 --minutes 90 --save " +
                             dir.File("save_dhqr_1.dat") + " >" + dir.File("sim.txt");
    ASSERT_EQ(std::system(made.c_str()), 0);
    const std::string shots = shotsDir ? std::string(shotsDir) : dir.path().string();
    const std::string prefix = std::string("shot ") + c.name + "-";
    const std::string script = std::string(c.options) + "start 300\n" + "press C\nwait chronicle 60\nframes 3\nstate\n" + prefix + "whole\n" +
                               "press Tab\nframes 3\n" + prefix + "hour\n" +
                               "press Escape\nwait dungeon 60\nframes 2\nstate\n" +
                               Tap(80, 30) + "wait score 200\nframes 3\n" + prefix + "score\n" +
                               Tap(645, 438) + "wait chronicle 60\nframes 3\nstate\n" +
                               "press Escape\nwait score 60\nframes 2\nstate\n";
    const ToolRun r = Play(dir, script, "--dir " + dir.path().string() + " --shots " + shots);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(Count(r.out, "\"chronicle\"]"), 2) << r.out;  // innermost twice, from the dungeon and the score
    EXPECT_EQ(Count(r.out, "\"score\"]"), 1) << r.out;
    EXPECT_NE(r.out.find("\"dungeon\"]"), std::string::npos) << r.out;
  }
}
