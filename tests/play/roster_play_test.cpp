// The monster list from the dungeon screen, as a player uses it: buy a
// monster, place it with a post, call it back, drop the post, place it again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/play/tool_run.h"

namespace {
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
}  // namespace

TEST(RosterPlayTest, BuyPlaceRecallAndPlaceAgain) {
  TempDir dir;
  const std::string open = "click 106 505\nwait roster 60\n";
  const std::string pick = "click 90 86\nwait choice 60\nframes 3\nclick 643 93\nwait dungeon 60\nframes 2\n";
  const std::string onMap = "click 476 266\nwait choice 60\nframes 3\n";
  const ToolRun r = Play(dir,
                         "wait dungeon 300\n" + open +
                             "click 90 86\nwait choice 60\nframes 3\nclick 480 210\nwait roster 60\n"  // buy a Zombie
                             + pick + onMap + "click 475 279\nwait dungeon 60\nframes 2\nstate\n"    // with a post
                             + "click 484 258\nwait choice 60\nframes 3\nclick 645 221\n"            // back, post kept
                               "wait dungeon 60\nframes 2\nstate\n" +
                             open + "click 90 86\nwait choice 60\nframes 3\nclick 643 93\n"  // drop the post
                                    "wait roster 60\nframes 2\nstate\npress Escape\nwait dungeon 60\n" +
                             open + pick + onMap + "click 475 221\nwait dungeon 60\nframes 2\nstate\n");  // no post
  ASSERT_EQ(r.status, 0) << r.err;
  const auto states = Lines(r.out);
  ASSERT_GE(states.size(), 4u) << r.out;
  auto has = [&](size_t i, const std::string& part) {
    return states[i].find(part) != std::string::npos;
  };
  EXPECT_TRUE(has(0, "\"inside\":true")) << states[0];
  EXPECT_FALSE(has(0, "\"post\":0,")) << states[0];
  EXPECT_TRUE(has(1, "\"inside\":false")) << states[1];
  EXPECT_FALSE(has(1, "\"post\":0,")) << states[1];
  EXPECT_TRUE(has(2, "\"post\":0,")) << states[2];
  EXPECT_TRUE(has(2, "\"roster\":[1]")) << states[2];
  EXPECT_TRUE(has(3, "\"inside\":true")) << states[3];
  EXPECT_TRUE(has(3, "\"post\":0,")) << states[3];
  EXPECT_TRUE(has(3, "\"buildTool\":0")) << states[3];
}
