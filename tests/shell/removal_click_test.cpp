// A click on the map with no tool chosen: on (or next to) stairs, a box or a
// trap it offers that thing's removal while time is stopped, and does nothing
// to it while time runs.
#include <gtest/gtest.h>

#include <vector>

#include "dungeon/content_tables.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "tests/shell/dialog_steps.h"

class RemovalClickTest : public DialogGameTest {
 protected:
  // The question opens on the press and waits for the button to be let go
  // before it shows a frame: the button is let go by the clock.
  static void PressAt(std::vector<Step>& steps, int x, int y) {
    steps.push_back(Move(x, y));
    steps.push_back([=](HeadlessKit& k) {
      k.SetMouse(x, y);
      k.SetMouseButtons(1);
      k.AtTime(k.NowUs() + 100'000, [](HeadlessKit& kit) { kit.SetMouseButtons(0); });
    });
  }
};

TEST_F(RemovalClickTest, AClickWithNoToolOffersTheRemovalOfStairsABoxOrATrap) {
  struct Case {
    const char* what;
    int x, y;  // the installation's cell; the click lands on its right neighbour
    int count;  // its floor counter, -1 none
  } cases[] = {{"stairs", 10, 10, -1}, {"box", 16, 10, CountBoxes}, {"trap", 22, 10, CountTraps}};
  std::vector<Step> steps;
  steps.push_back(Check([] {
    State().UnlockedFloors = 0x03;
    BindFloor(0);
    int x = 10, y = 10;
    PlaceCellObject(&x, &y, CellStairsDown);
    PlaceTreasureBox(16, 10, 0);
    PlaceTrap(22, 10, 0);
    RecountDungeon();
    State().BuildTool = 0;
  }));
  for (const Case& c : cases) {
    PressAt(steps, CellScreenX(c.x + 1), CellScreenY(c.y));
    Ok(steps, "dungeon");  // remove it
    steps.push_back(Check([c] {
      EXPECT_EQ(CellAt(0, c.x, c.y).kind, CellFloor) << c.what;
      if (c.count >= 0) {
        EXPECT_EQ(State().FloorCounters[0][c.count], 0) << c.what;
      }
      EXPECT_EQ(State().BuildTool, 0) << c.what;
    }));
  }
  EXPECT_EQ(Play(steps), 0);
}

TEST_F(RemovalClickTest, WhileTimeRunsAClickLeavesTheInstallationAlone) {
  std::vector<Step> steps;
  steps.push_back(Check([] {
    BindFloor(0);
    PlaceTreasureBox(16, 10, 0);
    RecountDungeon();
    State().BuildTool = 0;
  }));
  Click(steps, CommandSpeed);
  ClickAt(steps, CellScreenX(17), CellScreenY(10));
  steps.push_back(Idle());
  steps.push_back(Check([] {
    EXPECT_EQ(CellAt(0, 16, 10).kind, CellTreasureBox);
    EXPECT_EQ(RunningScreens().size(), 1u);  // no question is open
  }));
  EXPECT_EQ(Play(steps), 0);
}
