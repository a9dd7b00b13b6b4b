/*
 * Drives the dungeon map's placement, occupancy, exploration and bookkeeping calls on the zeroed
 * state that DungeonTest provides. Floors are shaped with FillFloor and FillCell, where a positive
 * sample (40, 45) makes rock and -40 makes open floor. Placing calls write clamped cells back
 * through pointers and return installation indices or status codes, and State() holds the cells,
 * installations, counters and explore marks that each test reads back. The last test checks
 * RevealAround against PlainReveal, a direct recursive statement of the reveal rule.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "dungeon/content_tables.h"
#include "dungeon/dungeon_hooks.h"
#include "tests/dungeon/dungeon_fixture.h"

using DungeonMapTest = DungeonTest;

TEST_F(DungeonMapTest, PlaceCellObjectClampsIntoTheBuildableArea) {
  FillFloor(0, -40);
  // The clamps show a buildable area of x 2..35 and y 2..24: (37, 26) becomes (35, 24), and (-5,
  // 40) becomes (2, 24).
  struct Case {
    int x, y, wantX, wantY;
  } cases[] = {{0, 0, 2, 2}, {37, 26, 35, 24}, {10, 11, 10, 11}, {-5, 40, 2, 24}};
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    Cell& cell = PlaceCellObject(&x, &y, CellTreasureBox);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
    EXPECT_EQ(&cell, &CellAt(0, c.wantX, c.wantY));
    EXPECT_EQ(cell.kind, CellTreasureBox);
  }
}

TEST_F(DungeonMapTest, PlacingInRockCarvesRoomAroundTheObject) {
  FillFloor(0, 45);
  // Solid floor (45) still takes a box; a nonzero result is the installation index, which the cell
  // then records.
  const int index = PlaceTreasureBox(12, 12, 3);
  ASSERT_NE(index, 0);
  EXPECT_FALSE(IsRockCell(CellAt(0, 12, 12)));
  EXPECT_EQ(CellAt(0, 12, 12).installation, index);
  const Installation& in = State().Installations[index];
  EXPECT_EQ(in.type, InstallationBox);
  EXPECT_EQ(in.content, 3);
  EXPECT_EQ(in.x, 12);
  EXPECT_EQ(in.progress, 0);
  EXPECT_EQ(State().FloorCounters[0][CountBoxes], 1);
}

TEST_F(DungeonMapTest, ThirdUnitNeverEntersACell) {
  Unit& a = PlaceUnit(1, 0, 5, 5, false);
  Unit& b = PlaceUnit(2, 0, 5, 5, true);
  Unit& c = PlaceUnit(3, 0, 5, 5, false);
  OccupyCell(a, false);
  OccupyCell(b, false);
  // A cell keeps two occupants, A and B, with its count under kCellCountMask; the third OccupyCell
  // changes neither the cell nor the per-floor counts of one monster and one hero.
  OccupyCell(c, false);
  const Cell& cell = CellAt(0, 5, 5);
  EXPECT_EQ(cell.occupantA, 1);
  EXPECT_EQ(cell.occupantB, 2);
  EXPECT_EQ(cell.bits & kCellCountMask, 2);
  EXPECT_EQ(State().FloorCounters[0][CountMonsters], 1);
  EXPECT_EQ(State().FloorCounters[0][CountHeroes], 1);

  VacateCell(c);  // not there: nothing changes
  EXPECT_EQ(cell.bits & kCellCountMask, 2);
  VacateCell(a);
  EXPECT_EQ(cell.occupantA, 0);
  EXPECT_EQ(cell.bits & kCellCountMask, 1);
  OccupyCell(c, false);
  EXPECT_EQ(cell.occupantA, 3);
}

TEST_F(DungeonMapTest, AllInstallationSlotsUsed) {
  // Indices run from 1, so kInstallationSlots - 1 boxes fill the table and 0 can mean failure.
  for (int i = 1; i < kInstallationSlots; ++i) ASSERT_EQ(CreateInstallation(InstallationBox, 0, 3, 3, 0), i);
  EXPECT_EQ(CreateInstallation(InstallationTrap, 1, 4, 4, 0), 0);
  FillFloor(0, -40);
  // With no free slot, PlaceTrap returns 0 and the cell gets no installation.
  EXPECT_EQ(PlaceTrap(8, 8, 1), 0);
  EXPECT_EQ(CellAt(0, 8, 8).installation, 0);
  State().Installations[40] = Installation{};
  EXPECT_EQ(CreateInstallation(InstallationTrap, 1, 4, 4, 0), 40);
}

TEST_F(DungeonMapTest, TrapsTakeTheLowestFreeSlotOfTheirFloor) {
  FillFloor(0, -40);
  FillFloor(1, -40);
  BindFloor(0);
  const int a = PlaceTrap(5, 5, 0);
  const int b = PlaceTrap(10, 5, 2);
  // Setting CurrentFloor to 1 puts this trap on floor 1, whose slot numbering starts again at 0.
  State().CurrentFloor = 1;
  const int other = PlaceTrap(5, 5, 0);
  State().CurrentFloor = 0;
  ClearCellObject(5, 5, 0);
  // Clearing a at (5, 5) frees slot 0, the lowest on floor 0, so c takes it; the cell kind is
  // CellTrapFirst plus the trap's type, 3.
  const int c = PlaceTrap(15, 5, 3);
  EXPECT_EQ(State().Installations[a].trapSlot, 0);
  EXPECT_EQ(State().Installations[b].trapSlot, 1);
  EXPECT_EQ(State().Installations[other].trapSlot, 0);
  EXPECT_EQ(State().Installations[c].trapSlot, 0);
  EXPECT_EQ(CellAt(0, 15, 5).kind, CellTrapFirst + 3);
}

TEST_F(DungeonMapTest, StairsPairsAreRemovedTogether) {
  // Stairs down on floor 2 pair with stairs up on floor 3 at the same cell.
  CellAt(2, 10, 10).kind = CellStairsDown;
  CellAt(3, 10, 10).kind = CellStairsUp;
  ClearCellObject(10, 10, 3);
  EXPECT_EQ(CellAt(2, 10, 10).kind, CellFloor);
  EXPECT_EQ(CellAt(3, 10, 10).kind, CellFloor);

  CellAt(2, 11, 10).kind = CellStairsDown;
  CellAt(3, 11, 10).kind = CellStairsUp;
  // The pair goes from either end: clearing floor 2's stairs down also clears floor 3's stairs up.
  ClearCellObject(11, 10, 2);
  EXPECT_EQ(CellAt(3, 11, 10).kind, CellFloor);

  // Floor 0 has no floor above and floor 5 none below: nothing else is touched.
  CellAt(0, 12, 10).kind = CellStairsUp;
  CellAt(5, 12, 10).kind = CellStairsDown;
  CellAt(1, 12, 10).kind = CellTreasureBox;
  ClearCellObject(12, 10, 0);
  ClearCellObject(12, 10, 5);
  EXPECT_EQ(CellAt(0, 12, 10).kind, CellFloor);
  EXPECT_EQ(CellAt(5, 12, 10).kind, CellFloor);
  EXPECT_EQ(CellAt(1, 12, 10).kind, CellTreasureBox);
}

TEST_F(DungeonMapTest, FindObjectNearLooksAtTheCellThenClockwiseFromUp) {
  CellAt(0, 10, 9).kind = CellTreasureBox;   // up
  CellAt(0, 11, 11).kind = CellStairsDown;   // down-right
  int x = 10, y = 10;
  // From (10, 10) the box above and the stairs at the down-right are both neighbours, and up is
  // checked first.
  ASSERT_TRUE(FindObjectNear(&x, &y, 0));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 9);
  x = 12, y = 12;
  // From (12, 12) the stairs are the up-left diagonal, so diagonals are searched too.
  ASSERT_TRUE(FindObjectNear(&x, &y, 0));
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 11);
  x = 20, y = 20;
  // When nothing is found, the result is false and x and y stay as given.
  EXPECT_FALSE(FindObjectNear(&x, &y, 0));
  EXPECT_EQ(x, 20);
}

TEST_F(DungeonMapTest, RevealAroundNeverEntersRock) {
  // A corridor of open cells from (2, 5) to (12, 5), rock everywhere else.
  FillFloor(0, 40);
  for (int x = 2; x <= 12; ++x) FillCell(x, 5, -40);
  RebuildWalls(0);
  CellAt(0, 6, 5).kind = CellStairsDown;
  CellAt(0, 4, 5).kind = CellTreasureBox;
  // Radius drops by one per step, so (8, 5), six steps from (2, 5), is entered with radius 0, and
  // only its neighbour (9, 5) gets marked.
  RevealAround(1, 2, 5, 0, 6, 0);
  EXPECT_EQ(ExploreAt(1, 0, 2, 5), ExploreVisited);
  EXPECT_EQ(ExploreAt(1, 0, 3, 5), ExploreVisited);
  EXPECT_EQ(ExploreAt(1, 0, 4, 5), ExploreSeen);  // a box reached by spreading is only seen
  EXPECT_EQ(ExploreAt(1, 0, 6, 5), ExploreStairsDown);
  EXPECT_EQ(ExploreAt(1, 0, 2, 4), ExploreRock);
  EXPECT_EQ(ExploreAt(1, 0, 1, 5), ExploreRock);
  EXPECT_EQ(ExploreAt(1, 0, 2, 3), ExploreUnknown);  // behind rock
  EXPECT_EQ(ExploreAt(1, 0, 8, 5), ExploreVisited);  // reached with radius 0
  EXPECT_EQ(ExploreAt(1, 0, 9, 5), ExploreSeen);     // seen from there, not entered
  EXPECT_EQ(ExploreAt(1, 0, 10, 5), ExploreUnknown);
  EXPECT_EQ(ExploreAt(0, 0, 2, 5), ExploreUnknown);  // other parties untouched
}

TEST_F(DungeonMapTest, RevealAroundKeepsTheWayOutBit) {
  FillFloor(0, -40);
  // Only the bits under kExploreMarkMask change, so the way-out bit stays while seen turns to
  // visited.
  ExploreAt(0, 0, 33, 3) = ExploreWayOut | ExploreSeen;
  RevealAround(0, 33, 3, 0, 0, 0);
  EXPECT_EQ(ExploreAt(0, 0, 33, 3), ExploreWayOut | ExploreVisited);
}

TEST_F(DungeonMapTest, RecountDungeonRebuildsCountersFromCellsAndUnits) {
  GameState& s = State();
  BuildGroupTrees();
  const int full = CreateInstallation(InstallationBox, 5, 3, 3, 1);
  // Only the finished box adds to TreasureWorth, but both boxes count in BoxesPerItem and in floor
  // 1's box counter.
  s.Installations[full].progress = kBuildFinished;
  CreateInstallation(InstallationBox, 5, 6, 3, 1);  // still building: no worth yet
  CreateInstallation(InstallationTrap, 2, 9, 3, 2);
  Unit& hero = PlaceUnit(4, 3, 7, 7, true);
  OccupyCell(hero, false);
  Unit& posted = PlaceUnit(5, 0, 2, 2, false);
  // post packs x in the low 6 bits, y from bit 6 and the floor from bit 12. This unit on floor 0
  // is therefore posted to (4, 4) on floor 5 and counted there.
  posted.post = static_cast<uint16_t>(4 | (4 << 6) | (5 << 12));
  s.FloorCounters[0][0] = 99;
  s.Stats[StatDungeonRank] = 0;
  RecountDungeon();
  EXPECT_EQ(s.TreasureWorth, ItemDefs[5].worth);
  EXPECT_EQ(s.BoxesPerItem[5], 2);
  EXPECT_EQ(s.FloorCounters[1][CountBoxes], 2);
  EXPECT_EQ(s.FloorCounters[2][CountTraps], 1);
  EXPECT_EQ(s.FloorCounters[3][CountHeroes], 1);
  EXPECT_EQ(s.FloorCounters[0][CountMonsters], 0);
  EXPECT_EQ(s.FloorCounters[5][CountPosted], 1);
  EXPECT_EQ(s.Stats[StatDungeonRank], 2080u);
  EXPECT_EQ(s.Stats[StatRankScale], 62500u);
}

TEST_F(DungeonMapTest, TerrainChangeUpsetsHeroesOncePerFloor) {
  BuildGroupTrees();
  FillFloor(2, -40);
  // The message hook does nothing and the sound hook is emptied; the last line restores default
  // hooks for later tests.
  Hooks().message = [](int, int) {};
  Hooks().soundEffect = nullptr;
  Unit& hero = PlaceUnit(1, 2, 10, 10, true);
  hero.hero.satisfaction = 500;
  JoinGroup(PartyGroup(0), 1);
  OccupyCell(hero, false);
  // The first change on floor 2 sets bit 2 of ChangedFloors and drops satisfaction from 500 to 0.
  TerrainChanged(2);
  EXPECT_EQ(hero.hero.satisfaction, 0);
  EXPECT_TRUE(State().ChangedFloors & (1u << 2));
  hero.hero.satisfaction = 300;
  TerrainChanged(2);  // already marked: heroes keep what they gained since
  EXPECT_EQ(hero.hero.satisfaction, 300);
  ExploreAt(0, 2, 10, 10) = ExploreVisited;
  // Excavation wipes floor 2's explore marks and clears ChangedFloors.
  ExcavateBuriedThings(true);
  EXPECT_EQ(ExploreAt(0, 2, 10, 10), ExploreUnknown);
  EXPECT_EQ(State().ChangedFloors, 0);
  Hooks() = DungeonHooks{};
}

TEST_F(DungeonMapTest, ExcavationDigsOutBuriedUnitsAndObjects) {
  for (int f = 0; f < kFloorCount; ++f) FillFloor(f, 45);
  Unit& u = PlaceUnit(1, 3, 20, 12, false);
  OccupyCell(u, false);
  CellAt(4, 8, 8).kind = CellTreasureBox;
  // Every floor is rock; only the occupied cell on floor 3 and the box on floor 4 are opened,
  // while floor 0's cell at (20, 12) stays rock.
  ExcavateBuriedThings(true);
  EXPECT_FALSE(IsRockCell(CellAt(3, 20, 12)));
  EXPECT_FALSE(IsRockCell(CellAt(4, 8, 8)));
  EXPECT_TRUE(IsRockCell(CellAt(0, 20, 12)));
}

TEST_F(DungeonMapTest, UnitAtPixelPrefersTheNearestMonsterOverAHero) {
  Unit& hero = PlaceUnit(1, 0, 5, 5, true);
  Unit& monster = PlaceUnit(2, 0, 6, 5, false);
  hero.x = 100;
  monster.x = 103;
  hero.y = monster.y = 88;
  OccupyCell(hero, false);
  OccupyCell(monster, false);
  EXPECT_EQ(UnitAtPixel(101.5f, 88, 0), 2);  // equal distance: the hero pays 4
  EXPECT_EQ(UnitAtPixel(100, 88, 0), 1);
  EXPECT_EQ(UnitAtPixel(300, 300, 0), 0);
}

TEST_F(DungeonMapTest, StairsJoinTwoFloorsAndOpenTheLowerOneForFunds) {
  FillFloor(1, 45);
  FillFloor(2, 45);
  BindFloor(0);
  State().UnlockedFloors = 0x3;
  State().Funds = 150;
  int x = 10, y = 40;
  ASSERT_EQ(PlaceStairs(&x, &y, 1), 1);  // floor 2 costs 200
  EXPECT_EQ(State().Funds, 150);
  State().Funds = 250;
  // With 250 Funds, 200 is paid, y is clamped from 40 to 24, and UnlockedFloors goes from 0x3 to
  // 0x7.
  ASSERT_EQ(PlaceStairs(&x, &y, 1), 0);
  EXPECT_EQ(y, 24);
  EXPECT_EQ(State().Funds, 50);
  EXPECT_EQ(State().UnlockedFloors, 0x7);
  EXPECT_EQ(CellAt(1, 10, 24).kind, CellStairsDown);
  EXPECT_EQ(CellAt(2, 10, 24).kind, CellStairsUp);
  EXPECT_FALSE(IsRockCell(CellAt(2, 10, 24)));
  // Afterwards the bound terrain is floor 0's heightmap again.
  EXPECT_EQ(Terrain().samples, State().Heightmaps[0]);
  x = 20, y = 10;
  EXPECT_EQ(PlaceStairs(&x, &y, 1), 0);  // open already: free
  EXPECT_EQ(State().Funds, 50);
  EXPECT_EQ(PlaceStairs(&x, &y, 5), 1);
}

TEST_F(DungeonMapTest, DeployingAMonster) {
  BuildGroupTrees();
  for (int f = 0; f < kFloorCount; ++f) FillFloor(f, -40);
  int message = -1;
  Unit& zombie = UnitById(CreateUnit(1, 0, 1));
  EXPECT_EQ(DeployMonster(zombie, 33 * 16, 3 * 16, 0, PostKeep, &message), DeployRefused);  // entrance zone
  Unit& egg = UnitById(CreateUnit(12, 0, 1));
  // With PostKeep on floor 3 the egg is refused with message 376; with PostNone on floor 4 it
  // deploys without a post.
  EXPECT_EQ(DeployMonster(egg, 100, 100, 3, PostKeep, &message), DeployRefused);
  EXPECT_EQ(message, 376);
  EXPECT_EQ(DeployMonster(egg, 100, 100, 4, PostNone, &message), DeployDone);
  EXPECT_EQ(egg.post, 0);

  ASSERT_EQ(DeployMonster(zombie, 5, 400, 2, PostKeep, &message), DeployDone);  // clamped to (2, 23)
  EXPECT_EQ(zombie.group, GarrisonGroup(2));
  EXPECT_EQ(zombie.x, 2 * 16 + 8);
  EXPECT_EQ(zombie.y, 23 * 16 + 8);
  EXPECT_EQ(zombie.post, 2 | (23 << 6) | (2 << 12));
  EXPECT_GE(zombie.cooldown, 30);
  EXPECT_LE(zombie.cooldown, 40);
  EXPECT_EQ(CellAt(2, 2, 23).occupantA, zombie.id);

  // Empty cells around are taken before a cell is shared; up comes first.
  for (int i = 0; i < 5; ++i) {
    Unit& u = UnitById(CreateUnit(4, 0, 1));
    ASSERT_EQ(DeployMonster(u, 5, 400, 2, PostKeep, &message), DeployDone);
  }
  // After five more Slimes, the first cell still holds only the zombie, and the cell above it, (2,
  // 22), is taken.
  EXPECT_EQ(CellAt(2, 2, 23).bits & kCellCountMask, 1);
  EXPECT_NE(CellAt(2, 2, 22).occupantA, 0);
  Unit& seventh = UnitById(CreateUnit(4, 0, 1));
  // The seventh monster on floor 2 gets only its post: message 9 and no group.
  EXPECT_EQ(DeployMonster(seventh, 200, 200, 2, PostKeep, &message), DeployPostOnly);
  EXPECT_EQ(message, 9);
  EXPECT_EQ(seventh.group, 0);
  EXPECT_NE(seventh.post, 0);
}

namespace {

// The reveal exactly as the rule reads, without cutting repeated visits short.
void PlainReveal(int party, int x, int y, int floor, int radius, int fromStep) {
  // The start cell is rewritten only while its mark is at most seen: it becomes 1 for a box
  // entered by spreading (fromStep 1) and 2 otherwise, so stairs marks stay.
  uint8_t& here = ExploreAt(party, floor, x, y);
  if ((here & kExploreMarkMask) <= ExploreSeen) {
    const bool box = CellAt(floor, x, y).kind == CellTreasureBox;
    here = static_cast<uint8_t>((here & ~kExploreMarkMask) | ((fromStep == 1 && box) ? 1 : 2));
  }
  const int steps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (const auto& s : steps) {
    const int nx = x + s[0], ny = y + s[1];
    const Cell& c = CellAt(floor, nx, ny);
    uint8_t& e = ExploreAt(party, floor, nx, ny);
    // A neighbour that is already marked keeps its mark and is entered only if it is not rock and
    // radius remains.
    if (e & kExploreMarkMask) {
      if (radius >= 1 && !IsRockCell(c)) PlainReveal(party, nx, ny, floor, radius - 1, 1);
      continue;
    }
    // An unmarked neighbour becomes 3 for rock, 4 for stairs up, 5 for stairs down and 1
    // otherwise, and is entered unless it is rock.
    const uint8_t v = IsRockCell(c) ? 3 : c.kind == CellStairsUp ? 4 : c.kind == CellStairsDown ? 5 : 1;
    e = static_cast<uint8_t>((e & ~kExploreMarkMask) | v);
    if (v != 3 && radius >= 1) PlainReveal(party, nx, ny, floor, radius - 1, 1);
  }
}

}  // namespace

TEST_F(DungeonMapTest, RevealMatchesTheRuleOnRandomCaves) {
  for (int round = 0; round < 12; ++round) {
    FillFloor(0, 40);
    // Each round opens random cells in rock, scatters random cell kinds and explore marks, and
    // then picks a random start, radius and fromStep.
    for (int i = 0; i < 260; ++i) FillCell(1 + KitRandom(35), 1 + KitRandom(24), -40);
    RebuildWalls(0);
    for (int i = 0; i < 30; ++i) {
      CellAt(0, 1 + KitRandom(35), 1 + KitRandom(24)).kind = static_cast<uint8_t>(1 + KitRandom(3));
      ExploreAt(0, 0, 1 + KitRandom(35), 1 + KitRandom(24)) = static_cast<uint8_t>(KitRandom(5) | (KitRandom(1) << 4));
    }
    // Party 1 starts from a copy of party 0's first kCellsPerFloor bytes, so both reveals must
    // leave the same bytes.
    std::memcpy(&State().ExploreMap[kExploreCellsPerParty], &State().ExploreMap[0], kCellsPerFloor);
    const int x = 1 + KitRandom(35), y = 1 + KitRandom(24), radius = KitRandom(6), from = KitRandom(1);
    RevealAround(0, x, y, 0, radius, from);
    PlainReveal(1, x, y, 0, radius, from);
    ASSERT_EQ(std::memcmp(&State().ExploreMap[0], &State().ExploreMap[kExploreCellsPerParty], kCellsPerFloor), 0)
        << "round " << round;
  }
}
