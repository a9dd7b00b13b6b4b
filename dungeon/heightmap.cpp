/*
 * Shapes the terrain of the dungeon floors. BindFloor points the single process-wide Heightmap at
 * one floor buffer of the state block, and every shaping routine then writes through its samples
 * without checking them, so a floor must be bound first. Rectangle operations are centred and
 * clipped by ClippedRect and visited by ForEachSample. Lines and diamonds go through TentLine,
 * which clips sample by sample. AddRect, NoiseRect and TentLine keep values within the limits set
 * by SetCarveLimits; FillRandomWalk ignores them. The generators build floors and the battle field
 * from these, and RebuildWalls turns a floor's samples into the rock and open-side bits of its
 * cell grid.
 */
#include "dungeon/heightmap.h"

#include <algorithm>
#include <cstdlib>

#include "dungeon/dungeon_map.h"
#include "platform/kit.h"
#include "render/geometry.h"

namespace {

Heightmap g_terrain;

// R(n) yields 0..n inclusive, so R(2) - 1 is a step of -1, 0 or +1.
int R(int n) { return KitRandom(n); }

// Used by TentLine: a result beyond the limits is pinned to them, e.g. with limits -70..130, 125 +
// 10 stores 130.
int16_t ClampSample(int v, const Heightmap& hm) {
  return static_cast<int16_t>(std::clamp(v, static_cast<int>(hm.minValue), static_cast<int>(hm.maxValue)));
}

// The w x h rectangle centred on (cx, cy), clipped to the map; false when empty.
bool ClippedRect(int cx, int cy, int w, int h, Rect& r) {
  // Halving rounds down, so an odd size puts its extra column on the right: w = 11 at cx = 50
  // spans x 45..55.
  r = {cx - w / 2, cy - h / 2, w, h};
  // A zero or negative size is rejected before it reaches ClipRect.
  if (w <= 0 || h <= 0) return false;
  ClipRect(g_terrain.clip, r, 0);
  return r.width > 0 && r.height > 0;
}

template <typename F>
void ForEachSample(const Rect& r, F f) {
  // Rows are addressed with the full map width, so r must already lie inside the map, as the
  // clipping in ClippedRect provides.
  for (int y = r.y; y < r.y + r.height; ++y) {
    int16_t* row = g_terrain.samples + y * g_terrain.width;
    for (int x = r.x; x < r.x + r.width; ++x) f(row[x]);
  }
}

}  // namespace

Heightmap& Terrain() { return g_terrain; }

void BindFloor(int floor) {
  // Clamping makes an out-of-range floor bind the nearest valid buffer instead of indexing past
  // the table.
  g_terrain.samples = State().Heightmaps[std::clamp(floor, 0, kFloorCount - 1)];
  g_terrain.flags |= HeightmapBorrowed;
}

void SetBattleMode(bool on) {
  if (on) {
    g_terrain.flags |= HeightmapBattle;
  } else {
    g_terrain.flags &= ~HeightmapBattle;
  }
}

void SetCarveLimits(int maxValue, int minValue) {
  g_terrain.maxValue = static_cast<int16_t>(maxValue);
  g_terrain.minValue = static_cast<int16_t>(minValue);
}

void SetPlacementCarveLimits() {
  // Re-randomised on every call: the upper limit lands in 70..72 and the lower in -130..-128.
  int maxValue = 70 + R(2);
  SetCarveLimits(maxValue, -130 + R(2));
}

// Writes a walk in row-major order that carries over from row to row. For a < b every stored value
// stays in a..b, because a value at a is pushed to a + 1 and one at b to b - 1. E.g. a = -48, b =
// -40 starts somewhere in -48..-40 and drifts by -1..+1 per sample. The carve limits are not
// applied here.
void FillRandomWalk(int cx, int cy, int w, int h, int a, int b) {
  Rect r;
  if (!ClippedRect(cx, cy, w, h, r)) return;
  int v = std::min(a, b) + R(std::abs(b - a));
  ForEachSample(r, [&](int16_t& s) {
    s = static_cast<int16_t>(v);
    if (v <= a) {
      v = a + 1;
    } else if (v < b) {
      v += R(2) - 1;
    } else {
      v = b - 1;
    }
  });
}

void AddRect(int cx, int cy, int w, int h, int delta) {
  Rect r;
  if (!ClippedRect(cx, cy, w, h, r)) return;
  const int maxValue = g_terrain.maxValue, minValue = g_terrain.minValue;
  ForEachSample(r, [&](int16_t& s) {
    int v = s + delta;
    // A result reaching a limit bounces up to 4 back inside rather than sticking there: with
    // maxValue 130, 129 + 1 stores 126..130.
    if (v >= maxValue) {
      v = maxValue - R(4);
    } else if (v <= minValue) {
      v = minValue + R(4);
    }
    s = static_cast<int16_t>(v);
  });
}

void NoiseRect(int cx, int cy, int w, int h) {
  Rect r;
  if (!ClippedRect(cx, cy, w, h, r)) return;
  const int maxValue = g_terrain.maxValue, minValue = g_terrain.minValue;
  ForEachSample(r, [&](int16_t& s) {
    // d is 0, 1 or 2: one outcome lowers, one raises and one leaves the sample as it is, and
    // neither step crosses the limits.
    int d = R(2);
    if (d == 0 && s > minValue) --s;
    if (d == 2 && s < maxValue) ++s;
  });
}

// Stacks AddRect layers that shrink by 0, 2 or 4 per axis while the centre drifts by up to one
// pixel, so the middle collects the most deltas and forms a mound for delta > 0 or a pit
// otherwise. The loop ends once both sizes are at most 2, so a rectangle that starts that small is
// left untouched.
void ShrinkingRect(int cx, int cy, int w, int h, int delta) {
  while (w > 2 || h > 2) {
    AddRect(cx, cy, w, h, delta);
    int f = R(2);
    int g = R(2);
    int h2 = R(2);
    int l = R(2);
    cy += l - 1;
    // Sizes are floored at 1, so each remaining pass still adds a non-empty layer.
    h = std::max(1, h - 2 * g);
    w = std::max(1, w - 2 * f);
    cx += h2 - 1;
  }
}

void TentLine(int x0, int y, int x1, int delta) {
  // Rows off the map are skipped whole; columns are clipped sample by sample below.
  if (y < 0 || y >= g_terrain.height) return;
  const int lo = std::min(x0, x1), hi = std::max(x0, x1);
  // The added amount grows by delta up to peak and falls after it: x0 = 10, x1 = 14, delta = 1
  // adds 1, 2, 3, 2, 1, and swapping the ends gives the same peak.
  const int peak = x0 + (x1 - x0) / 2;
  int16_t* row = g_terrain.samples + y * g_terrain.width;
  // The profile is fixed by the unclipped line, so a line cut by the map edge
  // keeps its shape.
  int g = delta;
  for (int x = lo; x <= hi; ++x) {
    if (x >= 0 && x < g_terrain.width) row[x] = ClampSample(row[x] + g, g_terrain);
    g += x < peak ? delta : -delta;
  }
}

void DiamondCarve(int cx, int cy, int size) {
  const int top = cy - size / 2;
  int hw = 1;
  // Half-widths climb by one per row up to the middle row and then fall: size 4 gives rows of
  // half-width 1, 2, 3, 2. Each row is a -1 tent, so the centre sinks deepest.
  for (int i = 0; i < size; ++i) {
    TentLine(cx - hw, top + i, cx + hw, -1);
    hw += i < size / 2 ? 1 : -1;
  }
}

void RoughDiamond(int cx, int cy, int size, int delta) {
  const int top = cy - size / 2;
  // Like DiamondCarve but ragged: the starting half-width is 2 or 3, each edge lands within one
  // pixel of cx ± hw, and the half-width changes by 0..2 per row, growing before the middle row
  // and shrinking after it.
  int hw = 2 + R(1);
  for (int i = 0; i < size; ++i) {
    int right = cx + hw - 1 + R(2);
    int left = cx - hw - 1 + R(2);
    TentLine(left, top + i, right, delta);
    hw += i < size / 2 ? R(2) : -R(2);
  }
}

void CarveHole(int px, int py, int size) {
  // Five carves in all, because i = 1 runs twice: sizes size, size + 1, size + 1, size + 2 and
  // size + 3, each a diamond 32 larger and a pit 10 wider than it is tall.
  for (int i = 0; i < 4; ++i) {
    const int s = size + i;
    for (int pass = 0; pass < (i == 1 ? 2 : 1); ++pass) {
      DiamondCarve(px, py, s + 32);
      ShrinkingRect(px, py, s + 10, s, -1);
    }
  }
}

int Elevation(int px, int py) {
  // Off-map points and an unbound map give 0.
  if (px < 0 || py < 0 || px >= g_terrain.width || py >= g_terrain.height || !g_terrain.samples) return 0;
  const int s = g_terrain.samples[py * g_terrain.width + px];
  // In battle mode dug (negative) ground is -1 and rock rises by sample / 6. Otherwise rock is 0
  // and dug ground is sample / 6 truncated toward zero, so -13 gives -2 and -5 gives 0.
  if (InBattleMode()) return s < 0 ? -1 : s / 6;
  return s < 0 ? s / 6 : 0;
}

void RebuildWalls(int floor) {
  if (floor < 0 || floor >= kFloorCount) return;
  // The floor being rebuilt is bound here and stays bound afterwards.
  BindFloor(floor);
  Cell* cells = &State().CellGrid[floor * kCellsPerFloor];
  for (int y = 0; y < kGridHeight; ++y) {
    for (int x = 0; x < kGridWidth; ++x) {
      Cell& c = cells[y * kGridWidth + x];
      // Border cells are forced to rock in every mode, which keeps the grid closed.
      const bool border = x == 0 || y == 0 || x == kGridWidth - 1 || y == kGridHeight - 1;
      if (border) {
        c.bits |= kCellRock;
        continue;
      }
      // In battle mode the rock bits of interior cells are left as they are.
      if (InBattleMode()) continue;
      int total = 0;
      // Each 16 x 16 block votes: a sample >= 0 counts +1 and a negative one -1, so a 128-to-128
      // tie leaves the cell open.
      for (int sy = 0; sy < kCellSize; ++sy) {
        const int16_t* row = g_terrain.samples + (y * kCellSize + sy) * g_terrain.width + x * kCellSize;
        for (int sx = 0; sx < kCellSize; ++sx) total += row[sx] >= 0 ? 1 : -1;
      }
      if (total > 0) {
        c.bits |= kCellRock;
      } else {
        c.bits &= ~kCellRock;
      }
    }
  }
  // Neighbours outside the grid count as closed, so no cell gets an open side facing off the map.
  auto open = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < kGridWidth && y < kGridHeight && !(cells[y * kGridWidth + x].bits & kCellRock);
  };
  // A second pass is needed because open sides depend on the neighbours' final rock bits. It only
  // reads rock bits and never changes them, so the visiting order does not matter.
  for (int y = 0; y < kGridHeight; ++y) {
    for (int x = 0; x < kGridWidth; ++x) {
      // Occupant count, rock and bit 7 survive; stale open sides are dropped and then recomputed.
      uint8_t bits = cells[y * kGridWidth + x].bits & (kCellCountMask | kCellRock | 0x80);
      if (open(x - 1, y)) bits |= kCellOpenLeft;
      if (open(x, y + 1)) bits |= kCellOpenDown;
      if (open(x + 1, y)) bits |= kCellOpenRight;
      if (open(x, y - 1)) bits |= kCellOpenUp;
      cells[y * kGridWidth + x].bits = bits;
    }
  }
}

void RebuildAllWalls() {
  for (int f = 0; f < kFloorCount; ++f) RebuildWalls(f);
  // RebuildWalls leaves the last floor bound, so the current floor is bound again here.
  BindFloor(State().CurrentFloor);
}

namespace {

void RandomPlace(int& cx, int& cy, int& w, int& h) {
  // Centres fall in 5..603 by 5..427 and sizes in 10..20; ClippedRect trims any rectangle that
  // crosses the edge.
  cx = 5 + R(598);
  cy = 5 + R(422);
  w = 10 + R(10);
  h = 10 + R(10);
}

void RandomCentre(int margin, int& cx, int& cy) {
  // With margin 60 on the 608-wide map, the centre x falls in 60..548.
  cx = margin + R(kHeightmapWidth - 2 * margin);
  cy = margin + R(kHeightmapHeight - 2 * margin);
}

// A ShrinkingRect at a random centre with the given margin.
void RandomStroke(int margin, int w, int h, int delta) {
  int cx, cy;
  RandomCentre(margin, cx, cy);
  ShrinkingRect(cx, cy, w, h, delta);
}

constexpr int kMapCx = kHeightmapWidth / 2;
constexpr int kMapCy = kHeightmapHeight / 2;

}  // namespace

int GenerateFloor(int style) {
  // The base walk is -48..-40 and all shaping stays within -70..130, so after the negation below
  // every sample lies in -130..70.
  SetCarveLimits(130, -70);
  FillRandomWalk(kMapCx, kMapCy, kHeightmapWidth, kHeightmapHeight, -48, -40);
  if (style == 1) {
    for (int y = 40; y < 392; y += 20) {
      for (int x = 40; x < 568; x += 20) RoughDiamond(x, y, 90 + R(10), 1);
    }
  } else {
    // A quit is polled only once, after the base fill, so the buffer is already overwritten when
    // -1 is returned.
    if (KitProcessMessages() == -1) return -1;
    for (int round = 0; round < 1500; ++round) {
      int cx, cy, w, h;
      RandomPlace(cx, cy, w, h);
      AddRect(cx, cy, w, h, 1);
      // R(99) > 79 holds for 20 of its 100 outcomes, so about one round in five adds noise instead
      // of a second dig.
      const bool noise = R(99) > 79;
      RandomPlace(cx, cy, w, h);
      if (noise) {
        NoiseRect(cx, cy, w, h);
      } else {
        AddRect(cx, cy, w, h, -1);
      }
      RandomPlace(cx, cy, w, h);
      AddRect(cx, cy, w, h, -1);
    }
  }
  int16_t* s = g_terrain.samples;
  // Negation turns the -48..-40 base into rock of 40..48. Areas raised above zero become dug
  // ground, and lowered ones become higher rock.
  for (int i = 0; i < kHeightmapSamples; ++i) s[i] = static_cast<int16_t>(-s[i]);
  // The floor index is recovered from where the bound buffer sits among the floor buffers, so a
  // floor must have been bound through BindFloor.
  const int floor = static_cast<int>((s - State().Heightmaps[0]) / kHeightmapBufferSamples);
  RebuildWalls(floor);
  return 0;
}

int GenerateBattleField() {
  SetCarveLimits(255, -255);
  FillRandomWalk(kMapCx, kMapCy, kHeightmapWidth, kHeightmapHeight, 1, 8);
  // 608 * 10 / 140 = 43 rounds, so the round % 100 test polls for a quit only at round 0.
  const int rounds = kHeightmapWidth * 10 / 140;
  for (int round = 0; round < rounds; ++round) {
    if (round % 100 == 0 && KitProcessMessages() == -1) return -1;
    int w = 68 + R(40), h = 52 + R(40);
    RandomStroke(60, w, h, 1);
    w = 88 + R(20);
    h = 72 + R(20);
    RandomStroke(60, w, h, 1);
    w = 64 + R(20);
    h = 56 + R(20);
    RandomStroke(70, w, h, 1);
    w = 88 + R(20);
    h = 72 + R(20);
    RandomStroke(60, w, h, -1);
    w = 34 + R(20);
    h = 26 + R(20);
    RandomStroke(60, w, h, -1);
    w = 54 + R(30);
    h = 46 + R(30);
    RandomStroke(60, w, h, 1);
  }
  // 28 raised mounds run along the top (y = 30) and bottom (y = 402) edges at x = 40..580, then 19
  // run along the left and right edges at y = 40..400.
  for (int x = 40; x < 40 + 28 * 20; x += 20) {
    for (int y : {30, 402}) {
      int w = 54 + R(30);
      ShrinkingRect(x, y, w, 50 + R(30), 1);
    }
  }
  for (int y = 40; y < 40 + 19 * 20; y += 20) {
    for (int x : {30, 578}) {
      int w = 54 + R(100);
      ShrinkingRect(x, y, w, 50 + R(100), 1);
    }
  }
  for (int round = 0; round < 4000; ++round) {
    int w = 14 + R(5);
    int h = 8 + R(5);
    int cx, cy;
    RandomCentre(5, cx, cy);
    AddRect(cx, cy, w, h, 1);
    // R(99) < 20 holds for 20 of its 100 outcomes.
    const bool noise = R(99) < 20;
    RandomCentre(5, cx, cy);
    if (noise) {
      NoiseRect(cx, cy, w, h);
    } else {
      AddRect(cx, cy, w, h, -1);
    }
    RandomCentre(5, cx, cy);
    AddRect(cx, cy, w, h, -1);
  }
  NoiseRect(kMapCx, kMapCy, kHeightmapWidth, kHeightmapHeight);
  return 0;
}

void TerrainStroke(int x, int y, int brush, int direction, int* prevX, int* prevY) {
  // size is the brush plus 0..8. Digging keeps the point 50 pixels inside each map edge.
  int size = brush + R(8);
  if (direction < 0) {
    x = std::clamp(x, 50, 558);
    y = std::clamp(y, 50, 382);
  }
  // The carve limits are drawn again for every stroke.
  SetPlacementCarveLimits();
  if (*prevX < 0 || *prevY < 0) {
    // A stroke with no previous point uses three quarters of the size, e.g. 20 becomes 15.
    size -= size / 4;
  } else {
    const int px = *prevX, py = *prevY;
    const int dx = x - px, dy = y - py;
    const int d = std::max(std::abs(dx), std::abs(dy));
    const int step = std::max(1, Between(size / 10, size / 9));
    // Fills the gap from the previous point with half-size diamonds stepped along the longer axis,
    // starting a quarter size out; the other axis moves in proportion, truncated. E.g. previous
    // (100, 100), now (140, 120), size 40: d = 40, and the first diamond sits at (110, 105).
    for (int a = size / 4; a < d; a += step) {
      int qx, qy;
      if (std::abs(dx) >= std::abs(dy)) {
        qx = px + (dx < 0 ? -a : a);
        qy = py + dy * a / d;
      } else {
        qy = py + (dy < 0 ? -a : a);
        qx = px + dx * a / d;
      }
      RoughDiamond(qx, qy, size / 2, direction);
    }
  }
  RoughDiamond(x, y, size, direction);
  *prevX = x;
  *prevY = y;
  // Only raising strokes report a change to the current floor.
  if (direction > 0) TerrainChanged(State().CurrentFloor);
}
