#include "sim/local_search.h"

#include <cstdint>

#include "sim/sim_common.h"

namespace {

constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {-1, 0, 1, 0};
constexpr uint8_t kOpen[4] = {kCellOpenUp, kCellOpenRight, kCellOpenDown, kCellOpenLeft};
constexpr uint8_t kBack[4] = {kCellOpenDown, kCellOpenLeft, kCellOpenUp, kCellOpenRight};
constexpr int kNone = -1;

// Scratch per cell, valid for the search whose stamp it carries.
struct Scratch {
  uint32_t stamp;
  int8_t depthLeft;   // first-found searches: the most depth left seen here
  int8_t fromStart;   // distance from the start (region of the unit search)
  int8_t toUnit[2];   // distance to the nearest unit cell of each colour
};
Scratch g_scratch[kCellsPerFloor];
uint32_t g_stamp = 0;

int Index(int x, int y) { return y * kGridWidth + x; }

Scratch& At(int index) {
  Scratch& s = g_scratch[index];
  if (s.stamp != g_stamp) {
    s.stamp = g_stamp;
    s.depthLeft = kNone;
    s.fromStart = kNone;
    s.toUnit[0] = s.toUnit[1] = kNone;
  }
  return s;
}

void NewSearch() {
  if (++g_stamp == 0) {
    for (Scratch& s : g_scratch) s.stamp = 0;
    g_stamp = 1;
  }
}

bool FullBox(const Cell& c) {
  return c.kind == CellTreasureBox && c.installation &&
         State().Installations[c.installation].progress >= kBuildFinished;
}

bool HoldsSide(const Cell& c, int side) {
  for (uint16_t id : {c.occupantA, c.occupantB})
    if (id && SideOf(State().UnitTable[id]) == side) return true;
  return false;
}

// Depth-first walk that stops at the first match. A cell whose walk finished
// with at least as much depth left found nothing then and will find nothing now.
template <typename Match>
int FirstFound(int floor, int x, int y, int depth, const Match& match, int* outX, int* outY) {
  const Cell& c = CellAt(floor, x, y);
  if (const int found = match(c)) {
    *outX = x;
    *outY = y;
    return found;
  }
  if (depth <= 0 || At(Index(x, y)).depthLeft >= depth) return 0;
  for (int d = 0; d < 4; ++d) {
    if (!(c.bits & kOpen[d])) continue;
    if (const int found = FirstFound(floor, x + kDx[d], y + kDy[d], depth - 1, match, outX, outY)) return found;
  }
  // Recorded only once the walk from here is complete: a walk still under way
  // may yet come back here and find something sooner.
  Scratch& s = At(Index(x, y));
  if (s.depthLeft < depth) s.depthLeft = static_cast<int8_t>(depth);
  return 0;
}

// Whether a walk may go back and forth from this cell (some open side leads to
// a cell open back toward it).
bool CanBounce(int floor, int x, int y) {
  const Cell& c = CellAt(floor, x, y);
  for (int d = 0; d < 4; ++d)
    if ((c.bits & kOpen[d]) && (CellAt(floor, x + kDx[d], y + kDy[d]).bits & kBack[d])) return true;
  return false;
}

int g_queue[kCellsPerFloor];
int g_unitQueue[kCellsPerFloor];

}  // namespace

int FindFullBoxOrStairs(int floor, int* x, int* y, int depth, int kind) {
  NewSearch();
  const auto match = [kind](const Cell& c) {
    if (c.kind != kind) return 0;
    return (kind != CellTreasureBox || FullBox(c)) ? 1 : 0;
  };
  return FirstFound(floor, *x, *y, depth, match, x, y) ? 1 : 0;
}

int FindBoxOrEnemy(const Unit& u, int floor, int* x, int* y, int depth) {
  NewSearch();
  const int enemySide = 1 - SideOf(u);
  const auto match = [enemySide](const Cell& c) {
    if (FullBox(c)) return 1;
    return HoldsSide(c, enemySide) ? 2 : 0;
  };
  return FirstFound(floor, *x, *y, depth, match, x, y);
}

// The walk reaches a cell with d steps exactly when its distance from the start
// is at most d, has d's parity (the grid is bipartite), and the walk can spend
// the difference going back and forth. The cell with the least depth left is
// therefore a unit cell at the greatest reachable length; the first one in
// walking order ends the lexicographically first walk of that length, found
// step by step with the distances to the unit cells of each colour.
int FindUnitsOfSide(int floor, int* x, int* y, int depth, int side) {
  if (depth < 0) return 0;
  NewSearch();
  const int sx = *x, sy = *y;
  // Distances from the start within the depth.
  int head = 0, tail = 0;
  g_queue[tail++] = Index(sx, sy);
  At(Index(sx, sy)).fromStart = 0;
  int best = -1;
  int unitCells[2] = {0, 0};
  while (head < tail) {
    const int i = g_queue[head++];
    const int cx = i % kGridWidth, cy = i / kGridWidth;
    const Cell& c = CellAt(floor, cx, cy);
    const int dist = At(i).fromStart;
    if (HoldsSide(c, side)) {
      int length = dist;
      if (CanBounce(floor, cx, cy)) length = depth - ((depth - dist) & 1);
      if (length > best) best = length;
      At(i).toUnit[(cx + cy) & 1] = 0;
      ++unitCells[(cx + cy) & 1];
    }
    if (dist >= depth) continue;
    for (int d = 0; d < 4; ++d) {
      if (!(c.bits & kOpen[d])) continue;
      Scratch& n = At(Index(cx + kDx[d], cy + kDy[d]));
      if (n.fromStart != kNone) continue;
      n.fromStart = static_cast<int8_t>(dist + 1);
      g_queue[tail++] = Index(cx + kDx[d], cy + kDy[d]);
    }
  }
  if (best < 0) return 0;
  const int regionSize = tail;
  // Distances to the unit cells of each colour, over the region, against the
  // direction of the open sides.
  for (int colour = 0; colour < 2; ++colour) {
    if (!unitCells[colour]) continue;
    head = tail = 0;
    for (int k = 0; k < regionSize; ++k) {
      const int i = g_queue[k];
      if (At(i).toUnit[colour] == 0) g_unitQueue[tail++] = i;
    }
    while (head < tail) {
      const int i = g_unitQueue[head++];
      const int cx = i % kGridWidth, cy = i / kGridWidth;
      const int dist = At(i).toUnit[colour];
      for (int d = 0; d < 4; ++d) {
        const int nx = cx + kDx[d], ny = cy + kDy[d];
        if (!InsideGrid(nx, ny)) continue;
        // The neighbour must be able to step into this cell.
        if (!(CellAt(floor, nx, ny).bits & kBack[d])) continue;
        Scratch& n = At(Index(nx, ny));
        if (n.fromStart == kNone || n.toUnit[colour] != kNone) continue;
        n.toUnit[colour] = static_cast<int8_t>(dist + 1);
        g_unitQueue[tail++] = Index(nx, ny);
      }
    }
  }
  // Walk the first route of the greatest length that ends on a unit cell.
  const auto feasible = [floor](int cx, int cy, int left) {
    const int colour = (cx + cy + left) & 1;
    const int d = At(Index(cx, cy)).toUnit[colour];
    if (d == kNone || d > left) return false;
    return d == left || d > 0 || CanBounce(floor, cx, cy);
  };
  int cx = sx, cy = sy;
  for (int left = best; left > 0; --left) {
    const Cell& c = CellAt(floor, cx, cy);
    int d = 0;
    for (; d < 4; ++d)
      if ((c.bits & kOpen[d]) && feasible(cx + kDx[d], cy + kDy[d], left - 1)) break;
    if (d == 4) return 0;  // cannot happen: the start itself was feasible
    cx += kDx[d];
    cy += kDy[d];
  }
  *x = cx;
  *y = cy;
  return 1;
}
