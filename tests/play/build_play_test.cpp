// Building as a player does, through `dhqr-tool play`: a treasure box and a
// trap chosen in their catalogues, stairs that open the next floor, and the
// floor menu clearing the boxes again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/play/tool_run.h"

namespace {
// A pointer moved onto a spot before it is clicked, as a hand does.
std::string Tap(int x, int y) {
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  return "move " + at + "\nframes 2\nclick " + at + "\n";
}
// Yes to the question the last tap opened, then the state once back.
const std::string kYes = "wait message 60\nframes 2\npress Enter\nwait dungeon 60\nframes 2\nstate\n";
// Enter on a message that another follows.
const std::string kEnter = "wait message 60\nframes 2\npress Enter\nframes 4\n";
}  // namespace

TEST(BuildPlayTest, ABoxATrapStairsAndTheFloorMenu) {
  TempDir dir;
  const std::string box = Tap(228, 505) + "frames 2\n" + Tap(340, 248) + "wait items 60\nframes 3\n" + Tap(108, 44);
  const std::string trap = Tap(350, 505) + "frames 2\n" + Tap(500, 248) + "wait traps 60\nframes 3\n" + Tap(252, 101);
  const std::string stairs = Tap(765, 505) + "frames 2\n" + Tap(420, 330);
  const std::string clearBoxes =
      Tap(98, 104) + "wait choice 60\nframes 3\n" + Tap(480, 175) + "wait dungeon 60\nframes 2\nstate\n";
  const ToolRun r = Play(dir, "start 300\n" + box + kYes + trap + kYes + stairs + kEnter + kYes + clearBoxes);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> states;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) states.push_back(line);
  ASSERT_GE(states.size(), 4u) << r.out;
  auto has = [&](size_t i, const std::string& part) { return states[i].find(part) != std::string::npos; };
  const std::string boxAt = "{\"type\":1,\"content\":0,\"x\":10,\"y\":11,\"floor\":0";
  const std::string trapAt = "{\"type\":2,\"content\":0,\"x\":20,\"y\":11,\"floor\":0";
  EXPECT_TRUE(has(0, boxAt)) << states[0];
  EXPECT_TRUE(has(1, boxAt) && has(1, trapAt)) << states[1];
  EXPECT_TRUE(has(2, "\"funds\":50,")) << states[2];  // floor 2 opened
  EXPECT_FALSE(has(3, boxAt)) << states[3];
  EXPECT_TRUE(has(3, trapAt)) << states[3];
}
