/*
 * Tests routing and movement on small hand-drawn floors. PlanPath sets a unit's step count and
 * heading, and FollowPath or MoveStep walk that plan. RouteTo answers reachability and
 * FindNearestKind locates stairs, both without a unit. MoveTest reports what blocks a move to a
 * pixel. Each test draws its own floor through the fixture and places units by cell.
 */
#include "sim/path.h"

#include "tests/sim/sim_fixture.h"

namespace {

class PathTest : public SimTest {};

// The route from (1, 1) runs 4 cells right, 2 down, then 3 right to (8, 3).
TEST_F(PathTest, PlansAroundCornersToAReachableGoal) {
  DrawFloor(0, {"##########",
                "#.....####",
                "#####.####",
                "#####....#",
                "##########"});
  Unit& u = PlaceUnit(1, 0, 1, 1, true);
  u.speed = 4;
  u.accel = 1.0f;
  // 1 means the goal was reached by the plan.
  EXPECT_EQ(PlanPath(u, 1, 1, 8, 3), 1);
  // The walk back counts every cell of the route; the first step is already taken.
  EXPECT_EQ(u.pathSteps + 0, 9);
  // Capped at 200 calls in case the walker never finishes.
  for (int i = 0; i < 200 && u.pathSteps; ++i) FollowPath(u);
  EXPECT_EQ(UnitCellX(u), 8);
  EXPECT_EQ(UnitCellY(u), 3);
}

TEST_F(PathTest, AGoalBeyondThirtyCellsStillLeadsTowardIt) {
  DrawFloor(0, {"######################################",
                "#...................................##",
                "######################################"});
  Unit& u = PlaceUnit(1, 0, 1, 1, true);
  u.speed = 4;
  u.accel = 1.0f;
  // The goal is 34 cells away, so PlanPath reports 0 but still leaves a partial route pointing
  // toward it.
  EXPECT_EQ(PlanPath(u, 1, 1, 35, 1), 0);
  EXPECT_GT(u.pathSteps, 25);
  // 1.5707964, π/2, is the heading used for "right" below, and this range brackets it.
  EXPECT_GT(u.heading, 1.5f);  // heading right
  EXPECT_LT(u.heading, 1.65f);
}

TEST_F(PathTest, UnreachableGoalsAndMissingStairs) {
  DrawFloor(0, {"#######",
                "#..#..#",
                "#######"});
  int x = 0, y = 0;
  // Cell (3, 1) is rock, splitting the floor into two pockets.
  EXPECT_EQ(RouteTo(1, 1, 5, 1, &x, &y, 0), 0);
  EXPECT_EQ(RouteTo(1, 1, 2, 1, &x, &y, 0), 1);
  int sx = 1, sy = 1;
  // With no stairs on the floor, sx comes back 0.
  FindNearestKind(nullptr, &sx, &sy, CellStairsDown);
  EXPECT_EQ(sx, 0);
  CellAt(0, 2, 1).kind = CellStairsDown;
  sx = 1, sy = 1;
  FindNearestKind(nullptr, &sx, &sy, CellStairsDown);
  EXPECT_EQ(sx, 2);
}

TEST_F(PathTest, NoSqueezingBetweenTwoRockCorners) {
  DrawFloor(0, {"####",
                "#.##",
                "##.#",
                "####"});
  const Unit& u = PlaceUnit(1, 0, 1, 1, true);
  // A diagonal into (2, 2) would pass between the two rock corners, so it is refused with -1.
  EXPECT_EQ(MoveTest(u, 2 * 16 + 4, 2 * 16 + 4), -1);
  EXPECT_EQ(MoveTest(u, 1 * 16 + 4, 1 * 16 + 12), 0);
}

TEST_F(PathTest, MoveTestNamesWhoStandsInTheWay) {
  DrawFloor(0, {"#####",
                "#...#",
                "#####"});
  Unit& hero = PlaceUnit(1, 0, 1, 1, true);
  Unit& monster = PlaceUnit(2, 0, 2, 1, false);
  OccupyCell(monster, false);
  // A monster in the target cell blocks, and its id (2) is returned.
  EXPECT_EQ(MoveTest(hero, 2 * 16 + 8, 24), 2);
  Unit& friendly = PlaceUnit(3, 0, 3, 1, true);
  OccupyCell(friendly, false);
  // A friend is in the way only when it stands right where the walker is going.
  EXPECT_EQ(MoveTest(hero, 3 * 16 + 8, 24), 0);
  Unit& second = PlaceUnit(4, 0, 3, 1, true);
  OccupyCell(second, false);
  // With two heroes now in cell 3 the move is blocked, and 3, the first friend's id, is returned.
  EXPECT_EQ(MoveTest(hero, 3 * 16 + 8, 24), 3);
}

TEST_F(PathTest, ABlockedFollowerIsRecentredOrDropsItsPath) {
  DrawFloor(0, {"#####",
                "#...#",
                "#####"});
  int recentred = 0, dropped = 0;
  // The unit is placed anew for each seed. Both outcomes must occur across the 40 seeds, so the
  // choice depends on the random stream.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    KitSeedRandom(seed);
    Unit& u = PlaceUnit(1, 0, 3, 1, true);
    u.speed = 4;
    u.accel = 1.0f;
    // Pixel 63 is the last pixel of cell 3, right against the rock.
    u.x = 3 * 16 + 15;
    u.heading = 1.5707964f;  // right, into rock
    u.pathSteps = 3;
    OccupyCell(u, false);
    MoveStep(u);
    // Either way the unit stays in its cell: snapped to the centre and tried once more.
    if (u.pathSteps == 0) ++dropped;
    else ++recentred;
    EXPECT_EQ(UnitCellX(u), 3);
    // Clears the cell so the next seed's unit finds it empty.
    VacateCell(u);
  }
  EXPECT_GT(dropped, 0);
  EXPECT_GT(recentred, 0);
}

}  // namespace
