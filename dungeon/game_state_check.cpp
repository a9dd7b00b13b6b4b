/*
 * Checks a loaded game state against the ranges the rest of the game relies on, one region at a
 * time: globals, cells, units, groups, installations and effects. GameStateInRange runs the checks
 * in that order and stops at the first failure. Bad turns that failure into a one-line message in
 * *problem. Every check only reads State() through a const reference, and free slots (id 0,
 * InstallationFree, zero lifetime) are skipped.
 */
#include "dungeon/game_state_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dungeon/content_tables.h"
#include "dungeon/game_state.h"

namespace {
// Groups at this depth or deeper, as GroupDepth reports it, list unit ids as members; shallower
// groups list group ids, so CheckGroups picks the member test by depth.
constexpr int kLeafDepth = 6;  // the party slots and garrisons hold units; the groups above them hold groups

// Names the problem (index -1: a single field); always false, so checks read
// `return Bad(...)`.
bool Bad(std::string* problem, const char* what, int index, long value) {
  // A null problem means the caller only wants the yes/no answer.
  if (problem) {
    char line[128];
    // For example, index -1 gives "Funds out of range (12000)", while index 7 gives "cell kind of
    // entry 7 out of range (20)".
    if (index < 0)
      std::snprintf(line, sizeof line, "%s out of range (%ld)", what, value);
    else
      std::snprintf(line, sizeof line, "%s of entry %d out of range (%ld)", what, index, value);
    *problem = line;
  }
  return false;
}

// Id 0 passes here because it stands for an empty slot or no occupant.
bool UnitId(int id) { return id >= 0 && id <= kMaxUnitId; }
bool GroupId(int id) { return id >= 0 && id < kGroupSlots; }
bool Floor(int f) { return f >= 0 && f < kFloorCount; }

bool CheckGlobals(const GameState& s, std::string* problem) {
  struct Field {
    const char* name;
    long value, low, high;
  };
  // Each value is widened to long so signed and unsigned fields compare alike. UnitHighWater may
  // equal kUnitSlots because it is one past the highest id in use.
  const Field fields[] = {
      {"CurrentFloor", s.CurrentFloor, 0, kFloorCount - 1},
      {"ShownFloor", s.ShownFloor, 0, kFloorCount - 1},
      {"BuildTool", s.BuildTool, 0, 10},
      {"Funds", s.Funds, 0, 9999},
      {"Essence", s.Essence, 0, 9999},
      {"Renown", s.Renown, 0, 999999},
      {"UnitHighWater", static_cast<long>(s.UnitHighWater), 0, kUnitSlots},
      {"GarrisonParent", s.GarrisonParent, 0, kGroupSlots - 1},
      {"PartyParent", s.PartyParent, 0, kGroupSlots - 1},
      {"RosterSortOrder", s.RosterSortOrder, 0, 2},
      {"ResearchLevel", s.ResearchLevel, 0, kItemDefCount},
      {"EffectCount", static_cast<long>(s.EffectCount), 0, kEffectSlots},
  };
  for (const Field& f : fields)
    if (f.value < f.low || f.value > f.high) return Bad(problem, f.name, -1, f.value);
  // The name needs a terminating zero inside its 25 bytes, so string reads of it stop within the
  // array.
  if (!std::memchr(s.RankingName, 0, sizeof s.RankingName)) return Bad(problem, "RankingName length", -1, sizeof s.RankingName);
  return true;
}

bool CheckCells(const GameState& s, std::string* problem) {
  for (int i = 0; i < kFloorCount * kCellsPerFloor; ++i) {
    const Cell& c = s.CellGrid[i];
    // The message reports the larger of the two occupant ids.
    if (!UnitId(c.occupantA) || !UnitId(c.occupantB)) return Bad(problem, "cell occupant", i, std::max(c.occupantA, c.occupantB));
    if (c.kind > CellTrapLast) return Bad(problem, "cell kind", i, c.kind);
    if (c.installation >= kInstallationSlots) return Bad(problem, "cell installation", i, c.installation);
    // The count bits may hold at most 2, one for each occupant slot.
    if ((c.bits & kCellCountMask) > 2) return Bad(problem, "cell occupant count", i, c.bits & kCellCountMask);
  }
  return true;
}

bool CheckUnits(const GameState& s, std::string* problem) {
  for (int i = 0; i < kUnitSlots; ++i) {
    const Unit& u = s.UnitTable[i];
    if (u.id == 0) continue;
    // A used slot must hold its own index as its id.
    if (u.id != i) return Bad(problem, "unit id", i, u.id);
    if (!GroupId(u.group)) return Bad(problem, "unit group", i, u.group);
    if (!Floor(u.floor)) return Bad(problem, "unit floor", i, u.floor);
    if (u.kind >= kKindCount) return Bad(problem, "unit kind", i, u.kind);
    // isfinite is tested first so NaN and infinities fail, since every comparison with NaN is
    // false. The position is in heightmap pixels, 0..607 by 0..431, and a non-finite x is reported
    // as -1.
    if (!std::isfinite(u.x) || !std::isfinite(u.y) || u.x < 0 || u.y < 0 || u.x >= kHeightmapWidth ||
        u.y >= kHeightmapHeight)
      return Bad(problem, "unit position", i, std::lround(std::isfinite(u.x) ? u.x : -1));
    // A nonzero post packs x in bits 0-5, y in bits 6-11 and the floor from bit 12. For example,
    // floor 2, y 5, x 10 gives 8192 + 320 + 10 = 8522.
    if (u.post != 0 && (!Floor(u.post >> 12) || (u.post & 63) >= kGridWidth || ((u.post >> 6) & 63) >= kGridHeight))
      return Bad(problem, "unit post", i, u.post);
  }
  return true;
}

bool CheckGroups(const GameState& s, std::string* problem) {
  for (int i = 0; i < kGroupSlots; ++i) {
    const Group& g = s.GroupTable[i];
    if (g.id == 0) continue;
    if (g.id != i) return Bad(problem, "group id", i, g.id);
    if (!GroupId(g.parent)) return Bad(problem, "group parent", i, g.parent);
    const bool leaf = GroupDepth(g) >= kLeafDepth;
    for (uint16_t m : g.members)
      if (leaf ? !UnitId(m) : !GroupId(m)) return Bad(problem, "group member", i, m);
  }
  return true;
}

bool CheckInstallations(const GameState& s, std::string* problem) {
  for (int i = 0; i < kInstallationSlots; ++i) {
    const Installation& n = s.Installations[i];
    if (n.type == InstallationFree) continue;
    if (n.type > InstallationTrap) return Bad(problem, "installation type", i, n.type);
    // The reported value is x, even when y or the floor is the field out of range.
    if (n.x >= kGridWidth || n.y >= kGridHeight || !Floor(n.floor)) return Bad(problem, "installation place", i, n.x);
    // Boxes hold an item index; every other type is held to the trap table's size.
    const int contents = n.type == InstallationBox ? kItemDefCount : kTrapDefCount;
    if (n.content >= contents) return Bad(problem, "installation content", i, n.content);
    if (n.trapSlot > 2) return Bad(problem, "installation trap slot", i, n.trapSlot);
  }
  return true;
}

bool CheckEffects(const GameState& s, std::string* problem) {
  for (int i = 0; i < kEffectSlots; ++i) {
    const EffectEntry& e = s.EffectList[i];
    if (e.lifetime == 0) continue;
    // Floor -1 is accepted besides 0..5.
    if (e.floor < -1 || e.floor >= kFloorCount) return Bad(problem, "effect floor", i, e.floor);
    if (!UnitId(e.owner)) return Bad(problem, "effect owner", i, e.owner);
  }
  return true;
}
}  // namespace

bool GameStateInRange(std::string* problem) {
  const GameState& s = State();
  // With && the checks stop at the first failure, so *problem keeps that failure's message.
  return CheckGlobals(s, problem) && CheckCells(s, problem) && CheckUnits(s, problem) && CheckGroups(s, problem) &&
         CheckInstallations(s, problem) && CheckEffects(s, problem);
}
