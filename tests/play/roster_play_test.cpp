// The monster list from the dungeon screen, as a player uses it: buy a
// monster, place it with a post, call it back, drop the post, place it again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/play/tool_run.h"

TEST(RosterPlayTest, BuyPlaceRecallAndPlaceAgain) {
  TempDir dir;
  // A pointer moved onto a button before it is clicked, as a hand does.
  auto tap = [](int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\nframes 2\nclick " + std::to_string(x) + " " +
           std::to_string(y) + "\n";
  };
  const std::string open = tap(106, 505) + "wait roster 60\nframes 3\n";
  const std::string commands = tap(90, 86) + "wait choice 60\nframes 3\n";
  const std::string pick = commands + tap(643, 93) + "wait dungeon 60\nframes 2\n";
  const std::string onMap = tap(476, 266) + "wait choice 60\nframes 3\n";
  const std::string back = "wait dungeon 60\nframes 2\nstate\n";
  const ToolRun r = Play(dir, "start 300\n" + open + commands + tap(480, 210) + "wait roster 60\nframes 3\n" +
                                  pick + onMap + tap(475, 279) + back +                     // placed with a post
                                  tap(484, 258) + "wait choice 60\nframes 3\n" + tap(645, 221) + back +  // recalled
                                  open + commands + tap(643, 93) + "wait roster 60\nframes 2\nstate\n" +  // post dropped
                                  "press Escape\n" + back + open + pick + onMap + tap(475, 221) + back);  // no post
  ASSERT_EQ(r.status, 0) << r.err;
  const auto states = Lines(r.out);
  ASSERT_GE(states.size(), 5u) << r.out;
  auto has = [&](size_t i, const std::string& part) { return states[i].find(part) != std::string::npos; };
  EXPECT_TRUE(has(0, "\"inside\":true")) << states[0];
  EXPECT_FALSE(has(0, "\"post\":0,")) << states[0];
  EXPECT_TRUE(has(1, "\"inside\":false")) << states[1];
  EXPECT_FALSE(has(1, "\"post\":0,")) << states[1];
  EXPECT_TRUE(has(2, "\"post\":0,")) << states[2];
  EXPECT_TRUE(has(2, "\"roster\":[1]")) << states[2];
  EXPECT_TRUE(has(4, "\"inside\":true")) << states[4];
  EXPECT_TRUE(has(4, "\"post\":0,")) << states[4];
  EXPECT_TRUE(has(4, "\"buildTool\":0")) << states[4];
}

// The first hero of a class stops the game with the class's introduction
// until the player has seen it.
TEST(RosterPlayTest, NewHeroClassIsIntroduced) {
  TempDir dir;
  const ToolRun r = Play(dir,
                         "start 300\nmove 585 25\nframes 2\nclick 585 25\n"
                         "wait picture 4000\nframes 3\nstate\npress Enter\nwait dungeon 60\nframes 3\nstate\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto states = Lines(r.out);
  ASSERT_EQ(states.size(), 2u) << r.out;
  EXPECT_NE(states[0].find("\"screens\":[\"dungeon\",\"picture\"]"), std::string::npos) << states[0];
  EXPECT_NE(states[0].find("\"waiting\":false"), std::string::npos) << states[0];
  EXPECT_NE(states[1].find("\"screens\":[\"dungeon\"]"), std::string::npos) << states[1];
}
