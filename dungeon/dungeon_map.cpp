/*
 * Edits each floor's cell grid and the unit bookkeeping laid over it. It places and clears boxes,
 * traps and stairs along with the installation records their cells point to. It tracks up to two
 * occupants per cell with per-floor counters, and picks the unit or posted monster nearest a
 * pixel. It also reveals cells into each party's explore map and deploys monsters. Placement
 * carves the rock of the floor bound by BindFloor and then rebuilds walls. OccupyCell and
 * VacateCell keep the counters incrementally; RebuildOccupancy and RecountDungeon recompute them
 * from scratch.
 */
#include "dungeon/dungeon_map.h"

#include <algorithm>
#include <cmath>

#include "dungeon/content_tables.h"
#include "dungeon/dungeon_hooks.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "platform/kit.h"

namespace {

int R(int n) { return KitRandom(n); }

// Scans the 3x3 block including the cell itself, ignoring cells off the grid.
bool AnyRockAround(int floor, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (InsideGrid(x + dx, y + dy) && IsRockCell(CellAt(floor, x + dx, y + dy))) return true;
    }
  }
  return false;
}

int SideOf(const Unit& u) { return IsHero(u) ? CountHeroes : CountMonsters; }

bool IsStairs(uint8_t kind) { return kind == CellStairsUp || kind == CellStairsDown; }

// Gives -1 for group ids outside 1..kGroupSlots-1 and for groups whose slot under their parent is
// not a party slot.
int PartyOf(const Unit& u) {
  if (u.group <= 0 || u.group >= kGroupSlots) return -1;
  const int slot = GroupSlotInParent(GroupById(u.group));
  return slot < kPartySlots ? slot : -1;
}

// Saturates at zero so an unmatched vacate cannot wrap the counter to 255.
void DecrementCounter(uint8_t& c) {
  if (c > 0) --c;
}

}  // namespace

// Truncates to a cell, then clamps cell and floor, so any pixel, including a negative or off-map
// one, yields a real cell.
Cell& CellAtPixel(int floor, float px, float py) {
  const int x = std::clamp(static_cast<int>(px) / kCellSize, 0, kGridWidth - 1);
  const int y = std::clamp(static_cast<int>(py) / kCellSize, 0, kGridHeight - 1);
  return CellAt(std::clamp(floor, 0, kFloorCount - 1), x, y);
}

void UnitCell(const Unit& unit, int* x, int* y) {
  *x = std::clamp(static_cast<int>(unit.x) / kCellSize, 0, kGridWidth - 1);
  *y = std::clamp(static_cast<int>(unit.y) / kCellSize, 0, kGridHeight - 1);
}

// Clamps x to 2..35 and y to 2..24 in place, so the caller sees the cell actually used; the floor
// must be bound and the carve limits set before CarveHole.
Cell& PlaceCellObject(int* x, int* y, uint8_t kind) {
  const int floor = State().CurrentFloor;
  *x = std::clamp(*x, 2, 35);
  *y = std::clamp(*y, 2, 24);
  Cell& c = CellAt(floor, *x, *y);
  c.kind = kind;
  BindFloor(floor);
  SetPlacementCarveLimits();
  // Nearby rock is carved with radius 60 around the point 8 px right and 12 px down from the
  // cell's corner.
  if (AnyRockAround(floor, *x, *y)) CarveHole(*x * kCellSize + 8, *y * kCellSize + 12, 60);
  RebuildWalls(floor);
  return c;
}

// Slot 0 is never handed out, so 0 means "no slot" both here and in Cell::installation.
int CreateInstallation(uint8_t type, uint8_t content, int x, int y, int floor) {
  for (int i = 1; i < kInstallationSlots; ++i) {
    Installation& in = State().Installations[i];
    if (in.type != InstallationFree) continue;
    in = Installation{};
    in.type = type;
    in.content = content;
    in.x = static_cast<uint8_t>(x);
    in.y = static_cast<uint8_t>(y);
    in.floor = static_cast<uint8_t>(floor);
    return i;
  }
  return 0;
}

int PlaceTreasureBox(int x, int y, int item) {
  const int floor = State().CurrentFloor;
  // PlaceCellObject has already clamped x and y, so the installation records the cell that was
  // really used.
  Cell& c = PlaceCellObject(&x, &y, CellTreasureBox);
  const int index = CreateInstallation(InstallationBox, static_cast<uint8_t>(item), x, y, floor);
  c.installation = static_cast<uint8_t>(index);
  ++State().FloorCounters[floor][CountBoxes];
  return index;
}

int PlaceTrap(int x, int y, int trap) {
  GameState& s = State();
  const int floor = s.CurrentFloor;
  Cell& c = PlaceCellObject(&x, &y, static_cast<uint8_t>(CellTrapFirst + trap));
  const int index = CreateInstallation(InstallationTrap, static_cast<uint8_t>(trap), x, y, floor);
  c.installation = static_cast<uint8_t>(index);
  ++s.FloorCounters[floor][CountTraps];
  // Gives the trap the lowest of slots 0..2 that no other trap on the floor holds; with 0 and 2
  // taken it gets 1, and with all three taken it falls back to 0.
  if (index != 0) {
    bool used[3] = {};
    for (int i = 1; i < kInstallationSlots; ++i) {
      const Installation& in = s.Installations[i];
      if (i != index && in.type == InstallationTrap && in.floor == floor && in.trapSlot < 3) used[in.trapSlot] = true;
    }
    int slot = 0;
    while (slot < 3 && used[slot]) ++slot;
    s.Installations[index].trapSlot = static_cast<uint8_t>(slot == 3 ? 0 : slot);
  }
  HookNamedSound("DATA\\cre_kyoten.ogg");
  return index;
}

int PlaceStairs(int* x, int* y, int upperFloor) {
  GameState& s = State();
  // Returns 1 for a refusal, 0 for success; upperFloor must have a floor below it.
  if (upperFloor < 0 || upperFloor >= kFloorCount - 1) return 1;
  const uint8_t lowerBit = static_cast<uint8_t>(1u << (upperFloor + 1));
  if (!(s.UnlockedFloors & lowerBit)) {
    // The lower floor is paid for only once, and its unlock bit is set only after PayCost
    // succeeds.
    if (PayCost(FloorUnlockCost[upperFloor], 0) != 0) return 1;
    s.UnlockedFloors |= lowerBit;
  }
  const uint8_t current = s.CurrentFloor;
  // PlaceCellObject works on CurrentFloor, so it is switched to each floor in turn; the shared x
  // and y put both stairs on the same cell.
  s.CurrentFloor = static_cast<uint8_t>(upperFloor);
  PlaceCellObject(x, y, CellStairsDown);
  s.CurrentFloor = static_cast<uint8_t>(upperFloor + 1);
  PlaceCellObject(x, y, CellStairsUp);
  s.CurrentFloor = current;
  // The lower floor is still bound after the second placement, so the current floor is bound
  // again.
  BindFloor(current);
  return 0;
}

void ClearCellObject(int x, int y, int floor) {
  if (!InsideGrid(x, y) || floor < 0 || floor >= kFloorCount) return;
  Cell& c = CellAt(floor, x, y);
  // Removing one end of a staircase also turns the matching end on the neighbouring floor back
  // into plain floor.
  if (c.kind == CellStairsUp && floor > 0) {
    Cell& above = CellAt(floor - 1, x, y);
    if (above.kind == CellStairsDown) above.kind = CellFloor;
  } else if (c.kind == CellStairsDown && floor < kFloorCount - 1) {
    Cell& below = CellAt(floor + 1, x, y);
    if (below.kind == CellStairsUp) below.kind = CellFloor;
  }
  c.kind = CellFloor;
  if (c.installation != 0) {
    // An out-of-range installation index is unlinked without touching the table.
    if (c.installation < kInstallationSlots) State().Installations[c.installation] = Installation{};
    c.installation = 0;
  }
}

// Tries the cell itself, then its eight neighbours clockwise from up; the first with a non-zero
// kind is written back.
bool FindObjectNear(int* x, int* y, int floor) {
  if (InsideGrid(*x, *y) && CellAt(floor, *x, *y).kind != 0) return true;
  for (int d = 0; d < 8; ++d) {
    const int nx = *x + DirX[d], ny = *y + DirY[d];
    if (InsideGrid(nx, ny) && CellAt(floor, nx, ny).kind != 0) {
      *x = nx;
      *y = ny;
      return true;
    }
  }
  return false;
}

// Works from the unit's current position, so a move must vacate before changing x and y and occupy
// afterwards.
void OccupyCell(Unit& unit, bool reveal) {
  int x, y;
  UnitCell(unit, &x, &y);
  const int floor = std::min<int>(unit.floor, kFloorCount - 1);
  Cell& c = CellAt(floor, x, y);
  // With both slots taken the unit is not recorded, the explore map is not revealed and the
  // counters stay as they were.
  if (c.occupantA != 0 && c.occupantB != 0) return;
  if (reveal && IsHero(unit)) {
    const int party = PartyOf(unit);
    if (party >= 0) RevealAround(party, x, y, floor, unit.reach, 0);
  }
  if (c.occupantA == 0) {
    c.occupantA = unit.id;
  } else {
    c.occupantB = unit.id;
  }
  // The cell's count field saturates at 2; the other bits are kept.
  c.bits = static_cast<uint8_t>((c.bits & ~kCellCountMask) | std::min(2, (c.bits & kCellCountMask) + 1));
  ++State().FloorCounters[floor][SideOf(unit)];
}

void VacateCell(Unit& unit) {
  int x, y;
  UnitCell(unit, &x, &y);
  const int floor = std::min<int>(unit.floor, kFloorCount - 1);
  Cell& c = CellAt(floor, x, y);
  // A unit not listed in its current cell returns early and leaves the floor counter alone.
  if (c.occupantA == unit.id) {
    c.occupantA = 0;
  } else if (c.occupantB == unit.id) {
    c.occupantB = 0;
  } else {
    return;
  }
  if (c.bits & kCellCountMask) --c.bits;
  DecrementCounter(State().FloorCounters[floor][SideOf(unit)]);
}

void RebuildOccupancy() {
  GameState& s = State();
  for (Cell& c : s.CellGrid) {
    // Reveal is off here, so rebuilding occupancy leaves the explore maps untouched.
    c.occupantA = c.occupantB = 0;
    c.bits &= ~kCellCountMask;
  }
  for (int f = 0; f < kFloorCount; ++f) s.FloorCounters[f][CountMonsters] = s.FloorCounters[f][CountHeroes] = 0;
  for (uint32_t id = 1; id < s.UnitHighWater && id <= kMaxUnitId; ++id) {
    Unit& u = s.UnitTable[id];
    if (u.id != 0 && u.floor < kFloorCount && !IsOutside(u)) OccupyCell(u, false);
  }
}

int UnitAtPixel(float px, float py, int floor) {
  const int cx = static_cast<int>(px) / kCellSize, cy = static_cast<int>(py) / kCellSize;
  int best = 0;
  float bestScore = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (!InsideGrid(cx + dx, cy + dy)) continue;
      const Cell& c = CellAt(floor, cx + dx, cy + dy);
      for (int id : {c.occupantA, c.occupantB}) {
        if (id <= 0 || id > kMaxUnitId) continue;
        const Unit& u = UnitById(id);
        const float ux = u.x - px, uy = u.y - py;
        // Squared distance plus 4 for heroes: a hero 2 px away scores 8 and still beats a monster
        // 3 px away at 9.
        const float score = ux * ux + uy * uy + (IsHero(u) ? 4.0f : 0.0f);
        if (best == 0 || score < bestScore) {
          best = id;
          bestScore = score;
        }
      }
    }
  }
  return best;
}

int MonsterPostedNear(float px, float py, int floor) {
  const GameState& s = State();
  const int cx = static_cast<int>(px) / kCellSize, cy = static_cast<int>(py) / kCellSize;
  int best = 0;
  float bestDistance = 0;
  for (uint32_t id = 1; id < s.UnitHighWater && id <= kMaxUnitId; ++id) {
    const Unit& u = s.UnitTable[id];
    // Only living monsters that have a post and are not in a group are candidates.
    if (u.id == 0 || IsHero(u) || u.hp <= 0 || u.group != 0 || u.post == 0) continue;
    // A post packs x into bits 0-5, y into bits 6-11 and the floor into bits 12-14, the same
    // layout DeployMonster writes.
    const int postX = u.post & 0x3F, postY = (u.post >> 6) & 0x3F, postFloor = (u.post >> 12) & 0x7;
    if (postFloor != floor || std::abs(postX - cx) > 1 || std::abs(postY - cy) > 1) continue;
    // Distance is measured to the post cell's centre, 8 px in from its corner.
    const float dx = postX * kCellSize + 8 - px, dy = postY * kCellSize + 8 - py;
    const float d = dx * dx + dy * dy;
    if (best == 0 || d < bestDistance) {
      best = static_cast<int>(id);
      bestDistance = d;
    }
  }
  return best;
}

namespace {

// One visit of the reveal. A cell entered again with no more radius than before
// would change nothing (every later visit marks the same way), so `best`
// remembers the largest radius each cell was entered with and the walk stops
// there; the marks come out as those of the full recursion.
void RevealFrom(int party, int x, int y, int floor, int radius, int fromStep, int16_t* best) {
  const int index = y * kGridWidth + x;
  // A cell already entered with at least this radius is skipped; best starts at -1, so the first
  // visit at radius 0 still runs.
  if (best[index] >= radius) return;
  best[index] = static_cast<int16_t>(radius);
  uint8_t& here = ExploreAt(party, floor, x, y);
  const uint8_t mark = here & kExploreMarkMask;
  if (mark == ExploreUnknown || mark == ExploreSeen) {
    const bool box = CellAt(floor, x, y).kind == CellTreasureBox;
    // A treasure box reached from a neighbour is marked only as seen; any other cell reached with
    // an unknown or seen mark becomes visited.
    const uint8_t value = (fromStep == 1 && box) ? ExploreSeen : ExploreVisited;
    here = static_cast<uint8_t>((here & ~kExploreMarkMask) | value);
  }
  static constexpr int kSteps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // up, right, down, left
  for (const auto& step : kSteps) {
    const int nx = x + step[0], ny = y + step[1];
    if (!InsideGrid(nx, ny)) continue;
    const Cell& c = CellAt(floor, nx, ny);
    uint8_t& e = ExploreAt(party, floor, nx, ny);
    // Already-marked neighbours are entered with one less radius unless they are rock; unknown
    // ones are first marked by their terrain.
    if ((e & kExploreMarkMask) != ExploreUnknown) {
      if (radius >= 1 && !IsRockCell(c)) RevealFrom(party, nx, ny, floor, radius - 1, 1, best);
      continue;
    }
    uint8_t value;
    if (IsRockCell(c)) {
      value = ExploreRock;
    } else if (c.kind == CellStairsUp) {
      value = ExploreStairsUp;
    } else if (c.kind == CellStairsDown) {
      value = ExploreStairsDown;
    } else {
      value = ExploreSeen;
    }
    e = static_cast<uint8_t>((e & ~kExploreMarkMask) | value);
    // At radius 0 neighbours are marked but not entered; radius 1 therefore visits a cross of five
    // cells and marks the ring around it.
    if (value != ExploreRock && radius >= 1) RevealFrom(party, nx, ny, floor, radius - 1, 1, best);
  }
}

}  // namespace

void RevealAround(int party, int x, int y, int floor, int radius, int fromStep) {
  if (party < 0 || party >= kPartySlots || floor < 0 || floor >= kFloorCount || !InsideGrid(x, y)) return;
  int16_t best[kCellsPerFloor];
  // best is on the stack, one entry per cell of the floor, and a negative radius is raised to 0.
  std::fill_n(best, kCellsPerFloor, int16_t{-1});
  RevealFrom(party, x, y, floor, std::max(0, radius), fromStep, best);
}

void ClearExploreMaps(int party) {
  if (party < 0 || party >= kPartySlots) return;
  std::fill_n(&State().ExploreMap[party * kExploreCellsPerParty], kExploreCellsPerParty, uint8_t{0});
}

void RecountDungeon() {
  // Does nothing in battle mode.
  if (InBattleMode()) return;
  GameState& s = State();
  for (int i = 0; i < kPartySlots; ++i) {
    UpdateGroupMeans(PartyGroup(i));
    UpdateGroupMeans(GarrisonGroup(i));
  }
  // All five counters of every floor are cleared and rebuilt from installations, occupants and
  // posts.
  std::fill_n(&s.FloorCounters[0][0], kFloorCount * 5, uint8_t{0});
  std::fill_n(s.BoxesPerItem, kItemCount, uint8_t{0});
  uint32_t worth = 0;
  for (int i = 1; i < kInstallationSlots; ++i) {
    const Installation& in = s.Installations[i];
    if (in.type == InstallationFree || in.floor >= kFloorCount) continue;
    if (in.type == InstallationBox) {
      ++s.FloorCounters[in.floor][CountBoxes];
      if (in.content < kItemCount) {
        ++s.BoxesPerItem[in.content];
        // Only finished boxes add worth; negative item worths count as 0, and the total is capped
        // at 0xFFFF.
        if (in.progress >= kBuildFinished) worth += static_cast<uint32_t>(std::max<int>(0, ItemDefs[in.content].worth));
      }
    } else if (in.type == InstallationTrap) {
      ++s.FloorCounters[in.floor][CountTraps];
    }
  }
  s.TreasureWorth = static_cast<uint16_t>(std::min<uint32_t>(worth, 0xFFFF));
  for (int f = 0; f < kFloorCount; ++f) {
    for (int i = 0; i < kCellsPerFloor; ++i) {
      const Cell& c = s.CellGrid[f * kCellsPerFloor + i];
      for (int id : {c.occupantA, c.occupantB}) {
        if (id > 0 && id <= kMaxUnitId && UnitById(id).id != 0) ++s.FloorCounters[f][SideOf(UnitById(id))];
      }
    }
  }
  for (uint32_t id = 1; id < s.UnitHighWater && id <= kMaxUnitId; ++id) {
    const Unit& u = s.UnitTable[id];
    if (u.id == 0 || IsHero(u) || u.post == 0) continue;
    const int postFloor = (u.post >> 12) & 0x7;
    if (postFloor < kFloorCount) ++s.FloorCounters[postFloor][CountPosted];
  }
  // Read as signed, so a rank stored as a negative value is also reset to the defaults.
  if (static_cast<int32_t>(s.Stats[StatDungeonRank]) <= 0) {
    s.Stats[StatDungeonRank] = 2080;
    s.Stats[StatRankScale] = 62500;
  }
}

void ExcavateBuriedThings(bool silent) {
  GameState& s = State();
  for (int f = 0; f < kFloorCount; ++f) {
    // Every party's explore map is wiped for each floor marked changed, then the marks are
    // cleared.
    if (!(s.ChangedFloors & (1u << f))) continue;
    for (int p = 0; p < kPartySlots; ++p) {
      std::fill_n(&s.ExploreMap[p * kExploreCellsPerParty + f * kCellsPerFloor], kCellsPerFloor, uint8_t{0});
    }
  }
  s.ChangedFloors = 0;
  bool carved = false;
  for (int f = 0; f < kFloorCount; ++f) {
    BindFloor(f);
    SetPlacementCarveLimits();
    for (int y = 1; y < kGridHeight - 1; ++y) {
      for (int x = 1; x < kGridWidth - 1; ++x) {
        const Cell& c = CellAt(f, x, y);
        // Rock under an occupied cell is carved with radius 32, and rock around an object with
        // radius 60; the border row and column are skipped.
        if ((c.occupantA != 0 || c.occupantB != 0) && IsRockCell(c)) {
          CarveHole(x * kCellSize + 8, y * kCellSize + 16, 32);
          carved = true;
        }
        if (c.kind != 0 && AnyRockAround(f, x, y)) {
          CarveHole(x * kCellSize + 8, y * kCellSize + 12, 60);
          carved = true;
        }
      }
    }
  }
  RebuildAllWalls();
  // Walls are rebuilt for all floors; the sound plays at most once, and only if something was
  // carved.
  if (carved && !silent) HookNamedSound("DATA\\del_kyoten.ogg");
}

void TerrainChanged(int floor) {
  GameState& s = State();
  // A floor is marked once; later calls return here until ExcavateBuriedThings clears the mark.
  if (floor < 0 || floor >= kFloorCount || (s.ChangedFloors & (1u << floor))) return;
  s.ChangedFloors = static_cast<uint8_t>(s.ChangedFloors | (1u << floor));
  // The hero counter lets a floor with no heroes skip the scan.
  if (s.FloorCounters[floor][CountHeroes] == 0) return;
  bool any = false;
  for (uint32_t id = 1; id < s.UnitHighWater && id <= kMaxUnitId; ++id) {
    Unit& u = s.UnitTable[id];
    if (u.id == 0 || !IsHero(u) || u.hp <= 0 || u.floor != floor || IsOutside(u)) continue;
    u.hero.satisfaction = 0;
    UpdateGroupMeans(u.group);
    any = true;
  }
  if (any) {
    HookNamedSound("DATA\\blind.ogg");
    HookSoundEffect(79);
    // The message carries the 1-based floor number.
    HookMessage(352, floor + 1);
    RecountDungeon();
  }
}

bool FindFreeCellNear(const Unit& unit, int* x, int* y, int floor, int passes) {
  for (int p = 0; p < passes; ++p) {
    for (int d = 0; d < 9; ++d) {
      // DirX9 starts with "stay", so the start cell is tried before its neighbours.
      const int cx = *x + DirX9[d], cy = *y + DirY9[d];
      if (cx < 1 || cy < 1 || cx > kGridWidth - 2 || cy > kGridHeight - 2) continue;
      const Cell& c = CellAt(floor, cx, cy);
      // Pass p accepts cells holding at most p units: with 2 passes, empty cells are tried first
      // and cells with one unit second. Stairs are always skipped.
      if (IsStairs(c.kind) || (c.bits & kCellCountMask) > p) continue;
      bool enemy = false;
      for (int id : {c.occupantA, c.occupantB}) {
        if (id > 0 && id <= kMaxUnitId && IsHero(UnitById(id)) != IsHero(unit)) enemy = true;
      }
      if (enemy) continue;
      *x = cx;
      *y = cy;
      return true;
    }
  }
  return false;
}

int DeployTarget(const Unit& unit, float px, float py, int floor, int* x, int* y, int* messageOut) {
  *messageOut = 0;
  *x = std::clamp(static_cast<int>(px) / kCellSize, 2, 35);
  *y = std::clamp(static_cast<int>(py) / kCellSize, 2, 23);
  if (!FindFreeCellNear(unit, x, y, floor, 2)) return DeployRefused;
  // Cells on floor 0 with x 31 or more and y 5 or less are refused.
  if (floor == 0 && *x >= 31 && *y <= 5) return DeployRefused;
  if (IsEggKind(unit.kind) && floor < 4) {
    *messageOut = 376;
    return DeployRefused;
  }
  const int garrison = GarrisonGroup(floor);
  // A missing or full garrison still allows the post to be set: message 9 and DeployPostOnly.
  if (garrison == 0 || GroupCount(GroupById(garrison)) >= kGarrisonLimit) {
    *messageOut = 9;
    return DeployPostOnly;
  }
  return DeployDone;
}

int DeployMonster(Unit& unit, float px, float py, int floor, PostChoice post, int* messageOut) {
  int x = 0, y = 0;
  const int target = DeployTarget(unit, px, py, floor, &x, &y, messageOut);
  if (target == DeployRefused) return DeployRefused;
  const uint16_t postValue = static_cast<uint16_t>(x | (y << 6) | (floor << 12));
  if (target == DeployPostOnly) {
    // In the post-only case the unit is not moved; only its post changes, and only with PostKeep.
    if (post == PostKeep) unit.post = postValue;
    return DeployPostOnly;
  }
  const int garrison = GarrisonGroup(floor);
  unit.post = post == PostKeep ? postValue : 0;
  JoinGroup(garrison, unit.id);
  unit.floor = static_cast<uint8_t>(floor);
  unit.x = static_cast<float>(x * kCellSize + 8);
  unit.y = static_cast<float>(y * kCellSize + 8);
  unit.goalX = unit.goalY = 0;
  unit.pathHi = unit.pathLo = 0;
  unit.pathSteps = 0;
  unit.homeX = static_cast<int8_t>(x);
  unit.homeY = static_cast<int8_t>(y);
  unit.heading = 3.1415927f + (R(80) - 40) / 100.0f;
  unit.cooldown = static_cast<uint8_t>(30 + R(10));
  // Occupancy is recorded after the position is set, so OccupyCell finds the new cell.
  OccupyCell(unit, false);
  if (IsRockCell(CellAt(floor, x, y))) {
    BindFloor(floor);
    SetPlacementCarveLimits();
    CarveHole(x * kCellSize + 8, y * kCellSize + 16, 32);
    HookNamedSound("DATA\\del_kyoten.ogg");
    RebuildWalls(floor);
    // The deploy floor was bound for the carve, so the current floor is bound again.
    BindFloor(State().CurrentFloor);
  }
  return DeployDone;
}
