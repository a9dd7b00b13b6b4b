// The short unit searches answer as the plain depth-first walks they stand for.
#include "sim/local_search.h"

#include "tests/sim/sim_fixture.h"

namespace {

// No extra state; SimTest supplies the cleared game and map helpers.
class LocalSearchTest : public SimTest {};

// Directions are up, right, down, left. kOpen[d] is the cell bit that permits a step in direction
// d.
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {-1, 0, 1, 0};
constexpr uint8_t kOpen[4] = {kCellOpenUp, kCellOpenRight, kCellOpenDown, kCellOpenLeft};

bool HoldsSide(const Cell& c, int side) {
  // True when either occupant's FlagHero bits equal `side`.
  for (uint16_t id : {c.occupantA, c.occupantB})
    if (id && static_cast<int>(UnitById(id).flags & FlagHero) == side) return true;
  return false;
}

// Every route walked: the cell holding the side with the least depth left,
// the first such in walking order.
void Walk(int x, int y, int depth, int side, int* best, int* bx, int* by) {
  // Exhaustive and exponential, it revisits cells freely. Searching from the start, cell (6, 5) is
  // always examined even at depth 0.
  const Cell& c = CellAt(0, x, y);
  // Strict `<` keeps the first cell found at a given depth, in up, right, down, left order.
  if (HoldsSide(c, side) && depth < *best) {
    *best = depth;
    *bx = x;
    *by = y;
  }
  if (depth <= 0) return;
  for (int d = 0; d < 4; ++d)
    if (c.bits & kOpen[d]) Walk(x + kDx[d], y + kDy[d], depth - 1, side, best, bx, by);
}

// Reference answer for FindFullBoxOrStairs. It returns at the first stairs-down cell reached
// depth-first, not the nearest.
int FirstBox(int x, int y, int depth, int* bx, int* by) {
  const Cell& c = CellAt(0, x, y);
  if (c.kind == CellStairsDown) {
    *bx = x;
    *by = y;
    return 1;
  }
  if (depth <= 0) return 0;
  for (int d = 0; d < 4; ++d)
    if ((c.bits & kOpen[d]) && FirstBox(x + kDx[d], y + kDy[d], depth - 1, bx, by)) return 1;
  return 0;
}

TEST_F(LocalSearchTest, MatchesEveryRouteWalkedOnRandomCaves) {
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE(seed);
    // Called again so every seed starts from the fixture's cleared state.
    SetUp();
    KitSeedRandom(seed);
    // A 12 x 10 cave of random rock with a few units and stairs in it.
    FillFloor(0, 40);
    for (int y = 1; y <= 10; ++y)
      for (int x = 1; x <= 12; ++x)
        if (KitRandom(99) < 70) FillCell(x, y, -40);
    // The search start is always dug.
    FillCell(6, 5, -40);
    RebuildWalls(0);
    for (int id = 1; id <= 6; ++id) {
      const int x = 1 + KitRandom(11), y = 1 + KitRandom(9);
      // Units that land on rock are skipped, so fewer than six may be placed. Even ids become
      // heroes.
      if (CellAt(0, x, y).bits & kCellRock) continue;
      OccupyCell(PlaceUnit(id, 0, x, y, id % 2 == 0), false);
    }
    for (int i = 0; i < 2; ++i) CellAt(0, 1 + KitRandom(11), 1 + KitRandom(9)).kind = CellStairsDown;
    for (int depth = 0; depth <= 7; ++depth) {
      for (int side = 0; side < 2; ++side) {
        // 1000 is larger than any depth here and means nothing found.
        int best = 1000, ex = 0, ey = 0;
        Walk(6, 5, depth, side, &best, &ex, &ey);
        int x = 6, y = 5;
        const int found = FindUnitsOfSide(0, &x, &y, depth, side);
        ASSERT_EQ(found, best < 1000 ? 1 : 0) << "depth " << depth << " side " << side;
        if (found) {
          ASSERT_EQ(x, ex) << "depth " << depth << " side " << side;
          ASSERT_EQ(y, ey) << "depth " << depth << " side " << side;
        }
      }
      int ex = 0, ey = 0, x = 6, y = 5;
      const int expected = FirstBox(6, 5, depth, &ex, &ey);
      ASSERT_EQ(FindFullBoxOrStairs(0, &x, &y, depth, CellStairsDown), expected);
      if (expected) {
        ASSERT_EQ(x, ex);
        ASSERT_EQ(y, ey);
      }
    }
  }
}

}  // namespace
