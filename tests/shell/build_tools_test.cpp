// The building tools, the floor menu and the catalogues driven through the
// whole game: clicks on the command bar, the map, the catalogues' cards and
// the dialogs' buttons.
#include <gtest/gtest.h>

#include <vector>

#include "dungeon/content_tables.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "tests/shell/dialog_steps.h"
#include "ui/game_screen.h"
#include "ui/item_screen.h"
#include "ui/trap_screen.h"

using BuildToolsTest = DialogGameTest;

// Each tool's command is clicked and then a cell. The catalogue card and the confirm buttons
// follow as message and choice dialogs, and the checks in between see the state as it stood after
// that tool's last dialog.
TEST_F(BuildToolsTest, ABoxATrapAndStairsArePlacedByClicks) {
  std::vector<Step> steps;
  UseTool(steps, CommandBox, 8, 14);
  Item(steps, 0);
  Ok(steps);
  steps.push_back(Check([] {
    // The ASSERT on the cell kind ends the check before c.installation is used to index
    // Installations if no box was placed.
    const Cell& c = CellAt(0, 8, 14);
    ASSERT_EQ(c.kind, CellTreasureBox);
    EXPECT_EQ(State().Installations[c.installation].content, 0);
    EXPECT_EQ(State().FloorCounters[0][CountBoxes], 1);
    EXPECT_EQ(PlacedWorth(), ItemDefs[0].worth);
    EXPECT_EQ(State().BestTreasure, ItemDefs[0].worth);
  }));
  // The trap goes twelve cells from the box, because a click next to an installation offers its
  // removal instead of the trap catalogue.
  UseTool(steps, CommandTrap, 20, 14);
  Trap(steps, 0);
  Ok(steps);
  steps.push_back(Check([] {
    EXPECT_EQ(CellAt(0, 20, 14).kind, CellTrapFirst);
    EXPECT_EQ(State().FloorCounters[0][CountTraps], 1);
  }));
  UseTool(steps, CommandStairs, 12, 20);
  Ok(steps);             // open floor 2 for 50 Funds
  Ok(steps, "dungeon");  // the first stairs bring the gift egg
  steps.push_back(Check([] {
    EXPECT_EQ(CellAt(0, 12, 20).kind, CellStairsDown);
    EXPECT_EQ(CellAt(1, 12, 20).kind, CellStairsUp);
  }));
  EXPECT_EQ(Play(steps), 0);
  EXPECT_EQ(Played(9), 2);  // both catalogues opened
}

// The stairs tool is checked on the middle floor, where it asks for a direction. The first try is
// one Fund short of the 400 price, so nothing may change; the second has exactly the price.
TEST_F(BuildToolsTest, StairsDownToALockedFloorAreRefusedOneFundShortAndBuiltWithEnough) {
  std::vector<Step> steps;
  steps.push_back(Check([] {
    // 0x07 has bits 0–2 set for floors 0–2 unlocked. Opening floor index 3 sets bit 3, giving the
    // 0x0F checked later.
    State().UnlockedFloors = 0x07;
    ShowFloor(2);
    State().Funds = 399;
  }));
  UseTool(steps, CommandStairs, 10, 10);
  Row(steps, 1);  // down
  Ok(steps);      // open floor 4 for 400 Funds
  Ok(steps, "dungeon");      // not enough Funds
  steps.push_back(Check([] {
    EXPECT_EQ(State().Funds, 399);
    EXPECT_EQ(State().UnlockedFloors, 0x07);
    EXPECT_EQ(CellAt(2, 10, 10).kind, CellFloor);
    EXPECT_EQ(CellAt(3, 10, 10).kind, CellFloor);
    State().Funds = 400;
  }));
  UseTool(steps, CommandStairs, 10, 10);
  Row(steps, 1);
  Ok(steps);
  Ok(steps, "dungeon");  // the first stairs bring the gift egg
  steps.push_back(Check([] {
    // 400 Funds minus the 400 price leaves exactly 0.
    EXPECT_EQ(State().Funds, 0);
    EXPECT_EQ(State().UnlockedFloors, 0x0F);
    EXPECT_EQ(CellAt(2, 10, 10).kind, CellStairsDown);
    EXPECT_EQ(CellAt(3, 10, 10).kind, CellStairsUp);
  }));
  EXPECT_EQ(Play(steps), 0);
}

// The whole cell grid is kept as raw bytes, so the refused click is shown to change no cell on any
// floor.
TEST_F(BuildToolsTest, TheEntranceCornerIsRefusedAndTheLastFloorBuildsUpWithoutAsking) {
  std::vector<Step> steps;
  std::vector<uint8_t> cells;
  steps.push_back(Check([&] {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&State().CellGrid);
    cells.assign(bytes, bytes + sizeof State().CellGrid);
  }));
  UseTool(steps, CommandStairs, 33, 4);
  Ok(steps, "dungeon");  // nothing can be built here
  steps.push_back(Check([&] {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&State().CellGrid);
    EXPECT_TRUE(std::equal(cells.begin(), cells.end(), bytes));
  }));
  // OnFloor unlocks all six floors (0x3F) and gives 2000 Funds. On floor 5, the last, stairs can
  // only go up, so the direction menu is skipped.
  steps.push_back(OnFloor(5));
  UseTool(steps, CommandStairs, 15, 15);
  Ok(steps, "dungeon");  // no direction was asked, only the gift egg the first stairs bring
  steps.push_back(Check([] {
    EXPECT_EQ(CellAt(5, 15, 15).kind, CellStairsUp);
    EXPECT_EQ(CellAt(4, 15, 15).kind, CellStairsDown);
  }));
  EXPECT_EQ(Play(steps), 0);
  EXPECT_GE(Played(18), 1);
}

// The stroke starts at map x 16, inside the 50-pixel margin, and the dig is expected to be moved
// to x 50 on the same row.
TEST_F(BuildToolsTest, ADigNearTheMapEdgeStaysFiftyPixelsInside) {
  std::vector<int16_t> before;
  std::vector<Step> steps;
  steps.push_back(Check([&] { before.assign(State().Heightmaps[0], State().Heightmaps[0] + kHeightmapSamples); }));
  steps.push_back(Down(ScreenX(16), ScreenY(200)));
  steps.push_back(Up());
  steps.push_back(Check([&] {
    const int16_t* after = State().Heightmaps[0];
    // The heightmap is laid out row by row with 608 samples per row. The first ten columns of
    // every row must stay as they were.
    for (int y = 0; y < kHeightmapHeight; ++y)
      for (int x = 0; x < 10; ++x) ASSERT_EQ(after[y * 608 + x], before[y * 608 + x]) << x << ", " << y;
    EXPECT_LT(after[200 * 608 + 50], before[200 * 608 + 50]);  // dug where the stroke was moved to
  }));
  EXPECT_EQ(Play(steps), 0);
}

TEST_F(BuildToolsTest, AClickNextToAnInstallationOffersItsRemoval) {
  std::vector<Step> steps;
  steps.push_back(Check([] {
    BindFloor(0);
    PlaceTreasureBox(10, 10, 0);
    // Recounting after placing the box directly brings the box counter to 1, so its later 0 shows
    // that the removal updated it.
    RecountDungeon();
  }));
  UseTool(steps, CommandTrap, 11, 10);  // a neighbour of the box
  Ok(steps, "dungeon");                            // remove it
  steps.push_back(Check([] {
    EXPECT_EQ(CellAt(0, 10, 10).kind, CellFloor);
    EXPECT_EQ(State().FloorCounters[0][CountBoxes], 0);
    EXPECT_EQ(RunningScreens().size(), 1u);  // the trap screen did not open
  }));
  EXPECT_EQ(Play(steps), 0);
}

// A box, a trap, down stairs and a deployed monster are set up on floor 0. Each menu row must
// clear only its own kind, so each check also sees that the next thing in line is still there.
TEST_F(BuildToolsTest, EachRowOfTheFloorMenuClearsItsOwnThing) {
  std::vector<Step> steps;
  int monster = 0;
  steps.push_back(Check([&] {
    GameState& s = State();
    BindFloor(0);
    PlaceTreasureBox(8, 8, 0);
    PlaceTrap(14, 8, 0);
    int x = 20, y = 8;
    PlaceCellObject(&x, &y, CellStairsDown);
    monster = CreateUnit(1, 0, 1);
    Unit& u = UnitById(monster);
    int message = 0;
    // The monster is placed at pixels 26×16+8 = 424 and 12×16+8 = 200, the centre of cell (26,
    // 12).
    ASSERT_EQ(DeployMonster(u, 26 * 16 + 8, 12 * 16 + 8, 0, PostKeep, &message), DeployDone);
    // The floor is marked visited so the cavern row can be seen to reset its explore mark to 0.
    s.ExploreMap[0] = ExploreVisited;
    RecountDungeon();
  }));
  // The floor menu is opened from the floor 0 command, one row is chosen, and the step waits for
  // the dungeon screen again.
  auto menuRow = [&](int row) {
    Click(steps, CommandFloor0);
    Row(steps, row, "dungeon");
  };
  menuRow(1);  // boxes
  steps.push_back(Check([&] {
    EXPECT_EQ(CellAt(0, 8, 8).kind, CellFloor);
    EXPECT_EQ(CellAt(0, 14, 8).kind, CellTrapFirst);
    EXPECT_FALSE(IsOutside(UnitById(monster)));
  }));
  menuRow(2);  // traps
  steps.push_back(Check([] {
    EXPECT_EQ(CellAt(0, 14, 8).kind, CellFloor);
    EXPECT_EQ(CellAt(0, 20, 8).kind, CellStairsDown);
  }));
  menuRow(3);  // stairs
  steps.push_back(Check([] { EXPECT_EQ(CellAt(0, 20, 8).kind, CellFloor); }));
  menuRow(0);  // monsters to the reserve
  steps.push_back(Check([&] {
    const Unit& u = UnitById(monster);
    EXPECT_TRUE(IsOutside(u));
    EXPECT_EQ(u.post, 0);
    EXPECT_EQ(State().FloorCounters[0][CountMonsters], 0);
  }));
  std::vector<int16_t> rock;
  steps.push_back(Check([&] { rock.assign(State().Heightmaps[0], State().Heightmaps[0] + kHeightmapSamples); }));
  menuRow(5);  // one cavern
  steps.push_back(Check([&] {
    EXPECT_FALSE(std::equal(rock.begin(), rock.end(), State().Heightmaps[0]));
    EXPECT_EQ(State().ExploreMap[0], 0);
    // The cavern's rock is kept as the new reference, so the solid-rock row must change it again
    // rather than match the starting state.
    rock.assign(State().Heightmaps[0], State().Heightmaps[0] + kHeightmapSamples);
  }));
  menuRow(4);  // solid rock again
  steps.push_back(Check([&] { EXPECT_FALSE(std::equal(rock.begin(), rock.end(), State().Heightmaps[0])); }));
  EXPECT_EQ(Play(steps), 0);
}

// The kill counters are set to item 1's research thresholds, so research completes as soon as time
// runs. The speed command starts time.
TEST_F(BuildToolsTest, ResearchCompletedWhileTimeRunsShowsTheNewItem) {
  std::vector<Step> steps;
  steps.push_back(Check([] {
    const ItemDef& next = ItemDefs[1];
    State().ResearchKills[0] = static_cast<uint16_t>(next.researchKills1);
    State().ResearchKills[1] = static_cast<uint16_t>(next.researchKills2);
  }));
  Click(steps, CommandSpeed);
  steps.push_back(Step(
      [](HeadlessKit&) {
        EXPECT_EQ(State().ResearchLevel, 1);  // advanced once the player has seen it
        EXPECT_GT(::Run().GameSpeed, 0);
      },
      "message"));
  Ok(steps, "dungeon");
  steps.push_back(Check([] {
    EXPECT_EQ(State().ResearchLevel, 2);
    EXPECT_EQ(State().ResearchKills[0], 0);
  }));
  EXPECT_EQ(Play(steps), 0);
  EXPECT_EQ(Played(68), 1);
}

// Funds are one short of the spike's price while Essence is exact. The refusal must leave the trap
// unavailable and the Funds untouched; with the exact price both resources then drop to 0.
TEST_F(BuildToolsTest, ATrapIsMadeAvailableOnlyWhenAffordable) {
  const TrapDef& spike = TrapDefs[1];
  std::vector<Step> steps;
  steps.push_back(Check([&] {
    State().Funds = static_cast<int16_t>(spike.placeFunds - 1);
    State().Essence = spike.placeEssence;
  }));
  UseTool(steps, CommandTrap, 10, 10);
  Trap(steps, 1);
  Ok(steps, "traps");  // not enough
  steps.push_back(Step(
      [&](HeadlessKit&) {
        EXPECT_EQ(State().TrapAvailable[1], 0);
        EXPECT_EQ(State().Funds, spike.placeFunds - 1);
        State().Funds = spike.placeFunds;
      },
      "traps"));
  Trap(steps, 1);
  Ok(steps, "traps");  // make it available
  steps.push_back(Step(
      [](HeadlessKit&) {
        EXPECT_EQ(State().TrapAvailable[1], 1);
        EXPECT_EQ(State().Funds, 0);
        EXPECT_EQ(State().Essence, 0);
      },
      "traps"));
  // Escape is pressed on the trap screen and released afterwards. The zero trap count shows that
  // making the trap available placed none.
  steps.push_back(Key(KitKeyEscape, true, "traps"));
  steps.push_back(Key(KitKeyEscape, false));
  steps.push_back(Check([] { EXPECT_EQ(State().FloorCounters[0][CountTraps], 0); }));
  EXPECT_EQ(Play(steps), 0);
}

TEST_F(BuildToolsTest, AFourthTrapOnAFloorIsRefusedAndTheScreenStays) {
  std::vector<Step> steps;
  steps.push_back(Check([] {
    BindFloor(0);
    // Three traps fill floor 0's limit. The target cell (28, 14) is far from them so the click
    // reaches the catalogue rather than a removal offer.
    for (int x : {6, 12, 18}) PlaceTrap(x, 20, 0);
    RecountDungeon();
  }));
  UseTool(steps, CommandTrap, 28, 14);
  Trap(steps, 0);
  Ok(steps, "traps");  // three traps already
  steps.push_back(Step([](HeadlessKit&) { EXPECT_EQ(State().FloorCounters[0][CountTraps], 3); }, "traps"));
  steps.push_back(Key(KitKeyEscape, true, "traps"));
  steps.push_back(Key(KitKeyEscape, false));
  steps.push_back(Check([] { EXPECT_EQ(CellAt(0, 28, 14).kind, CellFloor); }));
  EXPECT_EQ(Play(steps), 0);
}
