// The tutorial from the offer on: each step lets through only the commands it
// teaches, the first two steps check the player's work before moving on, and
// the simulation's first hero moves it to the party list.
#include <gtest/gtest.h>

#include "tests/shell/game_fixture.h"
#include "ui/dungeon_layout.h"
#include "ui/game_screen.h"

namespace {
bool Enabled(int command) { return DungeonScreen().commands[command].state != kHotSpotDisabled; }
// Screen point of the middle of cell (x, y) of the shown floor (the map starts
// scrolled by 16).
int CellScreenX(int x) { return x * 16 + 8 + 188 - 16; }
int CellScreenY(int y) { return y * 16 + 8 + 66 - 16; }
}  // namespace

TEST_F(GameTest, TheTutorialTeachesDiggingThenTimeThenTheParties) {
  acceptTutorial = true;
  std::vector<Step> steps;
  steps.push_back(Check([] {
    EXPECT_EQ(State().TutorialStep, 1);
    EXPECT_EQ(State().BuildTool, 0);
    EXPECT_TRUE(Enabled(CommandTerrain));
    EXPECT_FALSE(Enabled(CommandSpeed));
    EXPECT_FALSE(Enabled(CommandMonster));
  }));
  Click(steps, CommandSpeed);  // not yet: time stays stopped
  steps.push_back(Check([] { EXPECT_EQ(::Run().GameSpeed, 0); }));
  Click(steps, CommandTerrain);  // explained, then the tool is chosen
  steps.push_back(Key(KitKeySpace, true, "notice"));
  steps.push_back(Key(KitKeySpace, false, "notice"));
  steps.push_back(Check([] {
    EXPECT_EQ(State().TutorialStep, 2);
    EXPECT_EQ(State().BuildTool, 9);
    EXPECT_TRUE(Enabled(CommandSpeed));
  }));
  // Time with no path to the box: refused, explained, still stopped.
  Click(steps, CommandSpeed);
  steps.push_back(Key(KitKeySpace, true, "notice"));
  steps.push_back(Key(KitKeySpace, false, "notice"));
  steps.push_back(Check([] {
    EXPECT_EQ(State().TutorialStep, 2);
    EXPECT_EQ(::Run().GameSpeed, 0);
  }));
  // A corridor from the entrance down to the box's row, then along it.
  steps.push_back(Down(CellScreenX(33), CellScreenY(4)));
  for (int y = 4; y <= 13; ++y) steps.push_back(Move(CellScreenX(33), CellScreenY(y)));
  for (int x = 33; x >= 19; --x) steps.push_back(Move(CellScreenX(x), CellScreenY(13)));
  steps.push_back(Up());
  Click(steps, CommandSpeed);
  steps.push_back(Check([] {
    EXPECT_EQ(State().TutorialStep, 3);
    EXPECT_EQ(::Run().GameSpeed, 1);
  }));
  // The first hero: the party list is pointed out.
  steps.push_back(Key(KitKeySpace, true, "notice"));
  steps.push_back(Key(KitKeySpace, false, "notice"));
  steps.push_back(Check([] { EXPECT_EQ(State().TutorialStep, 5); }));
  EXPECT_EQ(Play(steps, 6000), 0);
}

// No at the offer: every command at once, the terrain tool chosen, no box of
// the tutorial's and nothing that waits for a path before time may run.
TEST_F(GameTest, SkippingTheTutorialLeavesNothingOfIt) {
  std::vector<Step> steps;
  steps.push_back(Check([] {
    const GameState& s = State();
    EXPECT_EQ(s.TutorialStep, 100);
    EXPECT_TRUE(s.ProgressFlags & ProgressTutorialDone);
    EXPECT_EQ(s.BuildTool, 9);
    EXPECT_EQ(s.FloorCounters[0][2], 0) << "no box of the tutorial's";
    for (int command = 0; command < kDungeonCommandCount; ++command) EXPECT_TRUE(Enabled(command)) << command;
  }));
  Click(steps, CommandSpeed);
  steps.push_back(Check([] { EXPECT_EQ(::Run().GameSpeed, 1) << "time runs with no path dug"; }));
  EXPECT_EQ(Play(steps), 0);
}
