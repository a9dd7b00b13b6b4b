/*
 * Moves units in pixel coordinates and plans their routes over the current floor's cells. MoveStep
 * accelerates a unit, probes the target point with MoveTest and lets Resolve move it, attack an
 * enemy or swap with a friend, turning aside once when blocked. PlanPath, RouteTo and
 * FindNearestKind share one flood: ResetDistances clears the cells' distance fields, StartFlood
 * sets g_flood, then a breadth-first fill scores the cells. PlanPath packs the route into 2-bit
 * direction codes in pathHi and pathLo, and FollowPath spends one code each time the unit enters a
 * new cell.
 */
#include "sim/path.h"

#include <climits>
#include <cstdlib>
#include <numbers>

#include "dungeon/dungeon_map.h"
#include "render/colour_tables.h"
#include "sim/combat.h"
#include "sim/sim_common.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

// The shared flood state: one search at a time.
struct FloodState {
  int floor = 0;
  int depthLimit = 0;
  int goalX = 0, goalY = 0;
  int best = INT_MAX;
  int bestX = 0, bestY = 0;
  int wantedKind = 0;
};
FloodState g_flood;

Cell& FloodCell(int x, int y) { return CellAt(g_flood.floor, x, y); }

// The flood runs breadth first: every cell is reached once, at its walking
// distance from the start (the distance field a depth-first fill converges
// to), and the best cell is the first one found at the best value.
int g_queue[kCellsPerFloor];

// Expects the distances to have been reset first. A neighbour is queued only when its stored
// distance exceeds d + 1, and breadth-first order reaches a cell first at its least distance, so
// each cell is queued at most once. Cells at distance depthLimit are scored but not expanded.
template <typename Score>
void RunFlood(int x, int y, const Score& score) {
  int head = 0, tail = 0;
  CellAt(g_flood.floor, x, y).distance = 0;
  g_queue[tail++] = y * kGridWidth + x;
  static constexpr uint8_t kOpen[4] = {kCellOpenUp, kCellOpenDown, kCellOpenLeft, kCellOpenRight};
  static constexpr int kStep[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  while (head < tail) {
    const int index = g_queue[head++];
    const int cx = index % kGridWidth, cy = index / kGridWidth;
    const Cell& c = FloodCell(cx, cy);
    const int d = c.distance;
    score(cx, cy, c, d);
    if (g_flood.depthLimit < d + 1) continue;
    for (int k = 0; k < 4; ++k) {
      if (!(c.bits & kOpen[k])) continue;
      const int nx = cx + kStep[k][0], ny = cy + kStep[k][1];
      if (!InsideGrid(nx, ny)) continue;
      Cell& n = FloodCell(nx, ny);
      if (n.distance <= d + 1) continue;
      n.distance = static_cast<uint16_t>(d + 1);
      g_queue[tail++] = ny * kGridWidth + nx;
    }
  }
}

// Distances toward a goal: the best cell is the reached cell nearest to it.
void Flood(int x, int y) {
  // Scores the Manhattan distance in cells to the goal, skipping the start cell (d > 0). The
  // strict < keeps the first cell found at the best value, and a best of 0 means the goal itself
  // was reached.
  RunFlood(x, y, [](int cx, int cy, const Cell&, int d) {
    const int m = std::abs(cx - g_flood.goalX) + std::abs(cy - g_flood.goalY);
    if (d > 0 && m < g_flood.best) {
      g_flood.best = m;
      g_flood.bestX = cx;
      g_flood.bestY = cy;
    }
  });
}

// Distances to the nearest cell of the wanted kind.
void FloodKind(int x, int y) {
  // Unlike Flood, the start cell can match at d = 0; cells come out in order of distance, so the
  // first match is a nearest one.
  RunFlood(x, y, [](int cx, int cy, const Cell& c, int d) {
    if (c.kind == g_flood.wantedKind && d < g_flood.best) {
      g_flood.best = d;
      g_flood.bestX = cx;
      g_flood.bestY = cy;
    }
  });
}

void ResetDistances(int floor, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) CellAt(floor, x, y).distance = kDistanceUnvisited;
}

void StartFlood(int depthLimit, int goalX, int goalY) {
  g_flood.floor = State().CurrentFloor;
  g_flood.depthLimit = depthLimit;
  g_flood.goalX = goalX;
  g_flood.goalY = goalY;
  g_flood.best = INT_MAX;
  g_flood.bestX = g_flood.bestY = 0;
}

// One step back toward the flood's start: the neighbour one closer. Returns the
// direction walked forward (0 up, 1 right, 2 down, 3 left) from that neighbour.
int StepBack(int* x, int* y) {
  // Tests left, right, then above; when none holds distance i - 1 it moves down untested. Open
  // sides are not checked, only the distance field. Example: stepping back to the left returns 1,
  // since the forward step went right.
  const int i = FloodCell(*x, *y).distance;
  const auto has = [&](int cx, int cy) {
    return InsideGrid(cx, cy) && FloodCell(cx, cy).distance == i - 1;
  };
  if (has(*x - 1, *y)) { --*x; return 1; }
  if (has(*x + 1, *y)) { ++*x; return 3; }
  if (has(*x, *y - 1)) { --*y; return 2; }
  ++*y;
  return 0;
}

// Walks back from (x, y) until the distance is below 29: the waypoint.
void WaypointBack(int* x, int* y) {
  while (FloodCell(*x, *y).distance >= 29) StepBack(x, y);
}

// A heading wrapped into 0..2pi indexes the table in hundredths of a radian, 0 to 628.
float HeadingStepX(float h, float d) { return SinTable[static_cast<int>(h * 100.0f)] * d; }
float HeadingStepY(float h, float d) { return CosTable[static_cast<int>(h * 100.0f)] * d; }

void SetFacingFromHeading(Unit& u) { u.facing = static_cast<uint8_t>(FacingFromHeading(u.heading)); }

bool FollowingPath(const Unit& u) { return u.pathSteps != 0; }

// Steps 4..6 of a walking step once the target point was tested. Returns true
// when the step is finished, false to turn (step 8) or stop (step 9).
enum class Outcome { Done, Turn, Stop };

Outcome Resolve(Unit& u, int test, float nx, float ny, float e0) {
  if (test == 0) {
    const uint8_t oldFacing = u.facing;
    const int oldX = UnitCellX(u), oldY = UnitCellY(u);
    u.x = nx;
    u.y = ny;
    if (Elevation(static_cast<int>(nx), static_cast<int>(ny)) > e0) {
      u.curSpeed /= 2.0f;
      if (u.curSpeed < u.accel) u.curSpeed = u.accel;
    }
    // Revealing again from the same cell would mark nothing new.
    OccupyCell(u, UnitCellX(u) != oldX || UnitCellY(u) != oldY);
    if (!FollowingPath(u)) {
      SetFacingFromHeading(u);
      // (oldFacing - 4) & 7 is the opposite facing, e.g. 1 gives 5, so a reversal off a path
      // halves speed.
      if (u.facing == ((oldFacing - 4) & 7)) u.curSpeed /= 2.0f;
    }
    if (IsHero(u) && u.equipment != 0 && ItemDefs[u.equipment].special == 4) {
      u.cooldown = 2;
      u.curSpeed /= 2.0f;
    } else if (u.hp <= u.maxHp / 5) {
      u.cooldown = 1;
      u.curSpeed /= 2.0f;
    }
    if (InBattleMode() && e0 < 0) {
      u.cooldown = static_cast<uint8_t>(u.cooldown + 2);
      u.curSpeed /= 2.0f;
    }
    // Exploits stop rising at 666 minus 50 per rank; example: rank 2 stops at 566. The group's sum
    // rises with them.
    if (IsHero(u) && u.hero.exploits < 666 - RankOf(u) * 50) {
      ++u.hero.exploits;
      if (u.group) ++GroupById(u.group).sumExploits;
    }
    return Outcome::Done;
  }
  Unit& other = UnitById(test);
  if (SideOf(other) != SideOf(u)) {
    // MoveStep vacated the cell, so the unit takes it back and attacks without moving.
    OccupyCell(u, false);
    MeleeAttack(other, u);
    return Outcome::Done;
  }
  // A friend in the way.
  if (u.attackPose > 0) return Outcome::Turn;
  bool swap = false;
  if (FollowingPath(u)) {
    // A path follower swaps with a friend that has no path, or on a draw R(99) below 40; a free
    // walker at speed 2 or more stops instead.
    swap = other.pathSteps == 0 || R(99) < 40;
  } else if (u.curSpeed >= 2.0f) {
    return Outcome::Stop;
  }
  if (!swap) {
    swap = other.curSpeed == 0.0f && R(99) <= 9 && other.cooldown == 0 && other.speed < 2 &&
           other.speed < u.speed && R(99) >= 50;
  }
  if (!swap) return Outcome::Turn;
  // The friend takes this unit's old spot, loses its path and gets at least 2 cooldown; this unit
  // moves on at speed 3.5.
  VacateCell(other);
  other.x = u.x;
  other.y = u.y;
  other.curSpeed = 0.0f;
  ClearPath(other);
  if (other.cooldown < 2) other.cooldown = 2;
  u.x = nx;
  u.y = ny;
  SetFacingFromHeading(u);
  u.curSpeed = 3.5f;
  OccupyCell(other, true);
  OccupyCell(u, true);
  return Outcome::Done;
}

}  // namespace

// Indexed by facing code: facing 4 is heading 0, facing 0 is pi. PlanPath uses the even entries
// for its directions 0 up, 1 right, 2 down, 3 left.
const float StepHeading[8] = {kPi, 3.0f * kPi / 4.0f, kPi / 2.0f, kPi / 4.0f,
                              0.0f, 7.0f * kPi / 4.0f, 3.0f * kPi / 2.0f, 5.0f * kPi / 4.0f};

// Examples: h = 0 gives a near 0.786, below 1.5707964, so facing 4; h = pi gives a near 3.928,
// just past 3.926991, so facing 0.
int FacingFromHeading(float h) {
  const float a = h + 0.7863982f;
  if (a < 1.5707964f) return 4;
  if (a < 2.3561945f) return 3;
  if (a < 3.1415927f) return 2;
  if (a < 3.926991f) return 1;
  if (a < 4.712389f) return 0;
  if (a < 5.497787f) return 7;
  if (a < 6.2831855f) return 6;
  return 5;
}

float WrapHeading(float h) {
  while (h < 0.0f) h += kTwoPi;
  while (h >= kTwoPi) h -= kTwoPi;
  return h;
}

void ClearPath(Unit& u) {
  u.pathHi = u.pathLo = 0;
  u.pathSteps = 0;
}

void Pause(Unit& u, int n) {
  u.cooldown = static_cast<uint8_t>(n);
  u.heading = WrapHeading(u.heading + static_cast<float>(R(60) - 30) / 100.0f);
  u.curSpeed = 0.0f;
}

int MoveTest(const Unit& u, float px, float py) {
  const int tx = static_cast<int>(px) / kCellSize;
  const int ty = static_cast<int>(py) / kCellSize;
  // Outside the grid counts as rock (the border cells are rock anyway).
  if (px < 0.0f || py < 0.0f || !InsideGrid(tx, ty)) return -1;
  const int floor = State().CurrentFloor;
  const Cell& target = CellAt(floor, tx, ty);
  if (target.bits & kCellRock) return -1;
  const int ux = UnitCellX(u), uy = UnitCellY(u);
  // A diagonal move into a new cell is blocked when both cells beside that corner are rock.
  if (tx != ux && ty != uy && InsideGrid(ux, uy) && (CellAt(floor, tx, uy).bits & kCellRock) &&
      (CellAt(floor, ux, ty).bits & kCellRock))
    return -1;
  const int count = target.bits & kCellCountMask;
  if (count == 0) return 0;
  const int first = target.occupantA ? target.occupantA : target.occupantB;
  // Two occupants block. A lone enemy blocks; a lone friend blocks only when the point 12 pixels
  // right and below this unit lies in the friend's 8-pixel square.
  if (count >= 2) return first;
  const Unit& o = UnitById(first);
  if (SideOf(o) != SideOf(u)) return first;
  const float qx = u.x + 12.0f, qy = u.y + 12.0f;
  return (qx >= o.x && qx < o.x + 8.0f && qy >= o.y && qy < o.y + 8.0f) ? first : 0;
}

void MoveStep(Unit& u) {
  // Speed rises by accel, is lifted to at least 1.5, then capped at speed plus SpeedBonus, so a
  // cap below 1.5 wins.
  u.curSpeed += u.accel;
  if (u.curSpeed < 1.5f) u.curSpeed = 1.5f;
  const float top = static_cast<float>(u.speed + SpeedBonus(u));
  if (u.curSpeed > top) u.curSpeed = top;
  const float e0 = static_cast<float>(Elevation(static_cast<int>(u.x), static_cast<int>(u.y)));
  VacateCell(u);
  bool firstAttempt = true;
  for (;;) {
    float nx = u.x + HeadingStepX(u.heading, u.curSpeed);
    float ny = u.y + HeadingStepY(u.heading, u.curSpeed);
    int test = MoveTest(u, nx, ny);
    if (test == -1) {
      if (!FollowingPath(u)) {
        SetFacingFromHeading(u);
      } else {
        // A path follower hitting rock snaps to its cell's centre (8 pixels in) and, on a draw
        // R(99) up to 49, probes again from there; still blocked, the path is dropped.
        u.x = u.x - static_cast<float>(static_cast<int>(u.x) % kCellSize) + 8.0f;
        u.y = u.y - static_cast<float>(static_cast<int>(u.y) % kCellSize) + 8.0f;
        if (R(99) <= 49) {
          nx = u.x + HeadingStepX(u.heading, u.curSpeed);
          ny = u.y + HeadingStepY(u.heading, u.curSpeed);
          test = MoveTest(u, nx, ny);
        }
        if (test == -1) {
          ClearPath(u);
          SetFacingFromHeading(u);
          break;
        }
      }
    }
    Outcome outcome = Outcome::Turn;
    if (test != -1) outcome = Resolve(u, test, nx, ny, e0);
    if (outcome == Outcome::Done) return;
    if (outcome == Outcome::Stop || !firstAttempt || FollowingPath(u)) break;
    // Turning: try both sides once, the first chosen by the heading.
    firstAttempt = false;
    // The side tried first depends on the heading in hundredths modulo 78; each side is probed
    // only 4 pixels ahead and must be fully free. Only one turn is tried, never while following a
    // path.
    const bool leftFirst = static_cast<int>(u.heading * 100.0f) % 78 > 38;
    const float a = WrapHeading(leftFirst ? u.heading - 1.8707964f : u.heading + 1.8707964f);
    const float b = WrapHeading(leftFirst ? u.heading + 1.8707964f : u.heading - 1.8707964f);
    float trial = -1.0f;
    if (MoveTest(u, u.x + HeadingStepX(a, 4.0f), u.y + HeadingStepY(a, 4.0f)) == 0) trial = a;
    else if (MoveTest(u, u.x + HeadingStepX(b, 4.0f), u.y + HeadingStepY(b, 4.0f)) == 0) trial = b;
    if (trial < 0.0f) break;
    u.heading = trial;
    u.curSpeed /= 1.8f;
    if (u.curSpeed < 2.0f) u.curSpeed = 2.0f;
  }
  u.curSpeed = 1.0f;
  OccupyCell(u, false);
}

int Wander(Unit& u) {
  // A moving wanderer stops with cooldown 5 + R(2) on a draw R(999) below 50; otherwise, when
  // R(99) exceeds 20, it turns slightly and gets a tiny speed so MoveStep runs, which lifts it to
  // 1.5.
  if (u.curSpeed > 0.0f && R(999) < 50) {
    u.cooldown = static_cast<uint8_t>(5 + R(2));
    u.heading = WrapHeading(u.heading + static_cast<float>(R(60) - 30) / 100.0f);
    u.curSpeed = 0.0f;
  } else if (R(99) > 20) {
    u.heading = WrapHeading(u.heading + static_cast<float>(R(80) - 40) / 100.0f);
    u.curSpeed = 0.001f;
  }
  if (u.curSpeed > 0.0f) MoveStep(u);
  return 0;
}

int PlanPath(Unit& u, int fromX, int fromY, int toX, int toY) {
  if (fromX == toX && fromY == toY) {
    u.pathSteps = u.pathLimit = 0;
    u.curSpeed = 0.0f;
    return 1;
  }
  u.pathLimit = 30;
  const int floor = State().CurrentFloor;
  // Only the window from 31 cells up and left of the start (no lower than 1) to cell (36, 25) is
  // reset; the flood stops at 30 steps.
  ResetDistances(floor, fromX - 31 > 1 ? fromX - 31 : 1, fromY - 31 > 1 ? fromY - 31 : 1, 36, 25);
  StartFlood(30, toX, toY);
  uint64_t queue = 0;
  Flood(fromX, fromY);
  u.pathSteps = 0;
  if (g_flood.best == INT_MAX) {
    u.pathLimit = 0;
    u.pathHi = u.pathLo = 0;
    return 0;
  }
  int x = g_flood.bestX, y = g_flood.bestY;
  const int n = FloodCell(x, y).distance;
  if (n >= 31) {
    u.pathSteps = u.pathLimit = 0;
    return 0;
  }
  // Walking back from the best cell yields the forward steps last first; each is pushed into the
  // top two bits and the word shifted right by 2. Example: forward right (1) then down (2) leaves
  // 1<<60 | 2<<58.
  for (int i = 0; i < n; ++i) {
    const int step = StepBack(&x, &y);
    queue = (queue | (static_cast<uint64_t>(step) << 62)) >> 2;
    ++u.pathSteps;
  }
  if (u.pathSteps == 0) {
    u.pathLimit = 0;
    u.pathHi = u.pathLo = 0;
    return 0;
  }
  // Shifting the first code to the top sets the starting heading; shifting it out leaves the rest
  // for FollowPath. In the example, heading is StepHeading[2] and the stored word starts with code
  // 2.
  queue <<= 2;
  u.heading = StepHeading[2 * static_cast<int>(queue >> 62)];
  queue <<= 2;
  u.pathHi = static_cast<uint32_t>(queue >> 32);
  u.pathLo = static_cast<uint32_t>(queue);
  // 1 only when the goal was reached; otherwise the unit still walks toward the reached cell
  // nearest the goal.
  const int result = g_flood.best == 0 ? 1 : 0;
  FollowPath(u);
  return result;
}

void FollowPath(Unit& u) {
  const float oldX = u.x, oldY = u.y;
  const int oldCellX = UnitCellX(u), oldCellY = UnitCellY(u);
  MoveStep(u);
  if (u.pathSteps == 0 || u.pathSteps > 200) {
    ClearPath(u);
    return;
  }
  if (UnitCellX(u) == oldCellX && UnitCellY(u) == oldCellY) {
    // A unit that moved not at all drops its path on a draw R(99) below 20, so a blocked follower
    // can give up.
    if (u.x == oldX && u.y == oldY && R(99) < 20) ClearPath(u);
    SetFacingFromHeading(u);
    return;
  }
  uint64_t queue = (static_cast<uint64_t>(u.pathHi) << 32) | u.pathLo;
  // Entering a new cell spends one code; the next one sets facing 2e and its heading. Example:
  // code 2 gives facing 4, heading 0.
  if (u.pathSteps > 1) {
    const int e = static_cast<int>(queue >> 62);
    u.facing = static_cast<uint8_t>(2 * e);
    u.heading = StepHeading[2 * e];
  }
  --u.pathSteps;
  queue <<= 2;
  u.pathHi = static_cast<uint32_t>(queue >> 32);
  u.pathLo = static_cast<uint32_t>(queue);
}

int RouteTo(int fromX, int fromY, int toX, int toY, int* outX, int* outY, int testOnly) {
  *outX = fromX;
  *outY = fromY;
  if (fromX == toX && fromY == toY) return 1;
  const int floor = State().CurrentFloor;
  ResetDistances(floor, 0, 0, kGridWidth - 1, kGridHeight - 1);
  StartFlood(253, toX, toY);
  Flood(fromX, fromY);
  if (g_flood.best != 0) return 0;
  if (testOnly) return 1;
  int x = g_flood.bestX, y = g_flood.bestY;
  // Example: a goal 40 steps away yields the route cell 28 steps from the start.
  WaypointBack(&x, &y);
  *outX = x;
  *outY = y;
  return 1;
}

void FindNearestKind(const Unit* u, int* x, int* y, int kind) {
  if (u) {
    *x = UnitCellX(*u);
    *y = UnitCellY(*u);
  }
  const int floor = State().CurrentFloor;
  ResetDistances(floor, 0, 0, kGridWidth - 1, kGridHeight - 1);
  StartFlood(253, 0, 0);
  g_flood.wantedKind = kind;
  FloodKind(*x, *y);
  if (g_flood.best == INT_MAX) {
    *x = 0;
    return;
  }
  int fx = g_flood.bestX, fy = g_flood.bestY;
  // Without a unit, (x, y) is both the start and the answer; with one, the start is its cell and
  // the answer the waypoint toward the match.
  if (u) WaypointBack(&fx, &fy);
  *x = fx;
  *y = fy;
}

int NearestUnitInRings(int side, float px, float py) {
  const int cx = static_cast<int>(px) / kCellSize, cy = static_cast<int>(py) / kCellSize;
  const int floor = State().CurrentFloor;
  // Rings run from radius 1 to 38, so the centre cell is not examined. The first ring holding a
  // match wins, even if a unit in the next ring lies nearer in pixels.
  for (int r = 1; r <= 38; ++r) {
    int bestId = 0;
    int bestDistance = INT_MAX;
    const auto consider = [&](int x, int y) {
      if (!InsideGrid(x, y)) return;
      const Cell& c = CellAt(floor, x, y);
      for (uint16_t id : {c.occupantA, c.occupantB}) {
        if (!id) continue;
        const Unit& o = UnitById(id);
        if (o.hp <= 0 || SideOf(o) != side) continue;
        const float dx = o.x - px, dy = o.y - py;
        const int d = static_cast<int>(dx * dx + dy * dy);
        if (d < bestDistance) {
          bestDistance = d;
          bestId = id;
        }
      }
    };
    for (int x = cx - r; x <= cx + r; ++x) {
      consider(x, cy - r);
      consider(x, cy + r);
    }
    for (int y = cy - r + 1; y <= cy + r - 1; ++y) {
      consider(cx - r, y);
      consider(cx + r, y);
    }
    if (bestId) return bestId;
  }
  return 0;
}
