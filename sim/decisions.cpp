/*
 * Chooses what each unit does in a step. UnitDecision sends heroes to HeroDecision, which takes
 * treasure, fights, casts, heals or blesses before handing movement to LeaderDecision or
 * FollowerDecision. It sends monsters to MonsterDecision, which guards the area around each
 * monster's home cell. A leader picks targets on its party's exploration map through ChooseTarget
 * and takes stairs with followers trailing through goal cells, while TakeTreasure, TakeStairs and
 * LeaveDungeon change items, floors and renown. Long searches share one flag: BeginDecisions
 * clears it at the start of a round, and once a unit has searched, later units pause, wander or
 * explore locally instead.
 */
#include "sim/decisions.h"

#include <algorithm>
#include <cstdlib>

#include "dungeon/content_names.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "sim/combat.h"
#include "sim/effects.h"
#include "sim/local_search.h"
#include "sim/path.h"
#include "sim/renown.h"
#include "sim/sim_common.h"
#include "sim/sim_events.h"
#include "sim/waves.h"

namespace {

// Set by the first long route search of a round and cleared by BeginDecisions.
bool g_longSearchUsed = false;

bool IsStairsCell(int floor, int x, int y) {
  const int kind = CellAt(floor, x, y).kind;
  // The entrance of floor 0 is the way up and out of the dungeon.
  return kind == CellStairsUp || kind == CellStairsDown || (floor == 0 && x == kEntranceX && y == kEntranceY);
}
// The floor reached by the stairs at (x, y): -1 from the entrance means outside.
int StairsTarget(int floor, int x, int y) {
  return CellAt(floor, x, y).kind == CellStairsDown ? floor + 1 : floor - 1;
}

bool FullBoxAt(int floor, int x, int y) {
  // A box counts as full only once its installation is finished. TakeTreasure sets progress to 0,
  // so a taken box stops counting.
  const Cell& c = CellAt(floor, x, y);
  return c.kind == CellTreasureBox && c.installation &&
         State().Installations[c.installation].progress >= kBuildFinished;
}

bool HeadingHome(const Group& g) { return (g.info & GroupHeadingHome) != 0; }

uint8_t& PartyMap(int party, int floor, int x, int y) { return ExploreAt(party, floor, x, y); }
void MarkVisited(int party, int floor, int x, int y) {
  // Only the mark bits change, so flags such as ExploreWayOut stay.
  uint8_t& e = PartyMap(party, floor, x, y);
  e = static_cast<uint8_t>((e & ~kExploreMarkMask) | ExploreVisited);
}

// Explores alone: a seen cell near the unit, else a wander.
void SearchNearby(Unit& u, int party, int x, int y) {
  int tx, ty;
  // party is -1 for heroes outside a party slot, and those only wander.
  if (party >= 0 && NearSeenCell(party, x, y, u.floor, &tx, &ty)) PlanPath(u, x, y, tx, ty);
  else Wander(u);
}

bool AnyMemberElsewhere(const Group& g, int floor) {
  // Only living members count, so a dead member on another floor does not hold the leader back.
  for (uint16_t id : g.members)
    if (id && UnitById(id).hp > 0 && UnitById(id).floor != floor) return true;
  return false;
}

void StartHeadingHome(Group& g) {
  g.info |= GroupHeadingHome;
  // A zero target makes the next decision pick a way out through ChooseTarget.
  g.targetX = g.targetY = 0;
}

void Travel(Unit& u, Group& g, int party, int x, int y, bool searchUsedBefore) {
  // Another unit has already made the round's long search, so this one waits 1 + R(2).
  if (searchUsedBefore) {
    Pause(u, 1 + R(2));
    return;
  }
  g_longSearchUsed = true;
  int wx, wy;
  // The group's target is replaced by RouteTo's waypoint, so a long trip proceeds waypoint by
  // waypoint over several decisions. An unreachable target is marked visited, so ChooseTarget,
  // which seeks seen cells, stops picking it.
  if (RouteTo(x, y, g.targetX, g.targetY, &wx, &wy, 0)) {
    g.targetX = static_cast<uint16_t>(wx);
    g.targetY = static_cast<uint16_t>(wy);
    PlanPath(u, x, y, wx, wy);
  } else {
    MarkVisited(party, u.floor, g.targetX, g.targetY);
    g.targetX = g.targetY = 0;
  }
}

int LeaderDecision(Unit& u, Group& g, int party, int x, int y, bool searchUsedBefore) {
  const bool home = HeadingHome(g);
  // The group turns home once the leader's hp is no longer above maxHp / (courage + 2) + 1, or
  // once its satisfaction reaches 1000. With maxHp 60 and courage 1, that is hp 21 or less.
  if (!home && !(u.hp > u.maxHp / (static_cast<int>(CourageOf(u)) + 2) + 1 && u.hero.satisfaction < 1000)) {
    StartHeadingHome(g);
    return 0;
  }
  if (g.targetX != 0) {
    if (g.targetX != x || g.targetY != y) {
      Travel(u, g, party, x, y, searchUsedBefore);
      return 0;
    }
    // Standing on the target clears it, so a new one is chosen below.
    g.targetX = g.targetY = 0;
  }
  // In about one decision in ten, or when the round's search is taken, the leader explores locally
  // instead.
  if (R(999) > 899 || g_longSearchUsed) {
    SearchNearby(u, party, x, y);
    return 0;
  }
  g_longSearchUsed = true;
  int tx, ty;
  ChooseTarget(u.group, &tx, &ty);
  // With no target, an exploring group turns home and a homebound one leaves with teleported set.
  if (tx == 0) {
    if (!home) StartHeadingHome(g);
    else LeaveDungeon(u, 1);
    return 0;
  }
  if (tx != x || ty != y) {
    g.targetX = static_cast<uint16_t>(tx);
    g.targetY = static_cast<uint16_t>(ty);
    Travel(u, g, party, x, y, searchUsedBefore);
    return 0;
  }
  // On the chosen cell itself, the cell is marked visited; off stairs the leader travels on from
  // there.
  MarkVisited(party, u.floor, x, y);
  if (!IsStairsCell(u.floor, x, y)) {
    g.targetX = static_cast<uint16_t>(x);
    g.targetY = static_cast<uint16_t>(y);
    Travel(u, g, party, x, y, searchUsedBefore);
    return 0;
  }
  // The leader waits while living members are on other floors.
  if (AnyMemberElsewhere(g, u.floor)) {
    Pause(u, 3 + R(2));
    return 0;
  }
  const int oldFloor = u.floor;
  const int groupId = u.group;
  // A negative result is passed up.
  const int moved = TakeStairs(u, x, y, StairsTarget(oldFloor, x, y));
  if (moved < 0) return -1;
  // After a move, each living follower still on the old floor gets the stairs cell as its goal,
  // and FollowerDecision walks it there and up or down. The group is looked up again by the id
  // kept before the call.
  if (moved == 1) {
    const Group& after = GroupById(groupId);
    for (uint16_t id : after.members) {
      if (!id) continue;
      Unit& m = UnitById(id);
      if (m.hp > 0 && m.floor == oldFloor && GroupSlotOf(m) != 0) {
        m.goalX = static_cast<uint16_t>(x);
        m.goalY = static_cast<uint16_t>(y);
      }
    }
    return 0;
  }
  // When the stairs lead nowhere, for lack of an entry cell or of a floor beyond, the group turns
  // home or, already home, leaves.
  if (!home) StartHeadingHome(g);
  else LeaveDungeon(u, 1);
  return 0;
}

int FollowerDecision(Unit& u, Group& g, int party, int x, int y) {
  // A goal comes from the leader at the stairs, or from the follower itself when the leader is on
  // another floor.
  if (u.goalX != 0) {
    // On the goal the follower clears it and takes any stairs there. Stairs that cannot be taken
    // make it leave the dungeon.
    if (u.goalX == x && u.goalY == y) {
      u.goalX = u.goalY = 0;
      if (IsStairsCell(u.floor, x, y)) {
        const int moved = TakeStairs(u, x, y, StairsTarget(u.floor, x, y));
        if (moved < 0) return -1;
        if (moved == 0) LeaveDungeon(u, 1);
        return 0;
      }
    } else {
      // When PlanPath cannot reach the goal, the follower spends the round's search routing toward
      // the group's target, or leaves when that fails too.
      if (PlanPath(u, x, y, u.goalX, u.goalY)) return 0;
      if (g_longSearchUsed) {
        Wander(u);
        return 0;
      }
      g_longSearchUsed = true;
      int wx, wy;
      if (RouteTo(x, y, g.targetX, g.targetY, &wx, &wy, 0)) PlanPath(u, x, y, wx, wy);
      else LeaveDungeon(u, 1);
      return 0;
    }
  }
  const Unit& leader = UnitById(g.members[0]);
  // Without a living leader the follower explores alone.
  if (leader.hp <= 0) {
    SearchNearby(u, party, x, y);
    return 0;
  }
  if (leader.floor != u.floor) {
    if (g_longSearchUsed) {
      Wander(u);
      return 0;
    }
    g_longSearchUsed = true;
    int sx = 0, sy = 0;
    // It heads for the nearest stairs toward the leader's floor, and none makes it leave.
    FindNearestKind(&u, &sx, &sy, leader.floor > u.floor ? CellStairsDown : CellStairsUp);
    if (sx == 0) {
      LeaveDungeon(u, 1);
      return 0;
    }
    u.goalX = static_cast<uint16_t>(sx);
    u.goalY = static_cast<uint16_t>(sy);
    PlanPath(u, x, y, sx, sy);
    return 0;
  }
  // homeX and homeY act as an offset from the leader's cell: a leader at (10, 10) and offset (1,
  // -1) give (11, 9). The follower walks there only when it is five or more cells away in either
  // axis, and otherwise explores nearby.
  const int fx = UnitCellX(leader) + u.homeX, fy = UnitCellY(leader) + u.homeY;
  if (std::max(std::abs(fx - x), std::abs(fy - y)) >= 5) PlanPath(u, x, y, fx, fy);
  else SearchNearby(u, party, x, y);
  return 0;
}

int HeroDecision(Unit& u, bool searchUsedBefore) {
  if (!u.group) return 0;
  Group& g = GroupById(u.group);
  const int party = PartySlotOf(u);
  if (party < 0) return 0;
  const int x = UnitCellX(u), y = UnitCellY(u);
  const bool leader = g.members[0] == u.id;
  const int floor = u.floor;

  // On a full box, a hero with under 300 exploits may defer to a group member and walk on. It
  // defers when the best living member has over 399, or when it has under 100 and fewer than the
  // best. With 50 against a best of 120 it defers, while with 150 against 120 it takes the box.
  if (FullBoxAt(floor, x, y)) {
    Installation& box = State().Installations[CellAt(floor, x, y).installation];
    if (u.hero.exploits < 300) {
      const Unit* best = &UnitById(g.members[0]);
      for (uint16_t id : g.members) {
        if (!id) continue;
        const Unit& m = UnitById(id);
        if (m.hp > 0 && best->hero.exploits < m.hero.exploits) best = &m;
      }
      if (best->hero.exploits > 399 || (u.hero.exploits < 100 && u.hero.exploits < best->hero.exploits)) {
        if (u.pathSteps) FollowPath(u);
        else Wander(u);
        return 0;
      }
    }
    TakeTreasure(box, u);
    return 0;
  }
  const bool home = HeadingHome(g);
  if (home) {
    // A homebound hero looks, every third path step, for a full box within reach + 1 and goes for
    // it.
    if (u.pathSteps % 3 == 0) {
      int bx = x, by = y;
      if (FindFullBoxOrStairs(floor, &bx, &by, u.reach + 1, CellTreasureBox)) {
        PlanPath(u, x, y, bx, by);
        return 0;
      }
    }
  } else if (u.meleeLock == 0) {
    // Only an exploring hero free of meleeLock fights. Side 0 is the monsters' side here.
    if (const int enemy = AdjacentEnemy(u, 0)) {
      MeleeAttack(UnitById(enemy), u);
      return 0;
    }
    // Casting looks one cell beyond the kind's reach, every third path step, and the hero then
    // goes on with the steps below.
    if (CanCast(u) && u.pathSteps % 3 == 0) {
      int tx = x, ty = y;
      if (FindUnitsOfSide(floor, &tx, &ty, KindOf(u).reach + 1, 0))
        if (Unit* target = OccupantOfSide(floor, tx, ty, 0)) CastAt(u, *target);
    }
  }
  if (u.pathSteps) {
    // On a path, a leader stops when R(999) is below 50 and a follower when it is below 10, so
    // leaders pause more often.
    if (R(999) < (leader ? 50 : 10)) {
      Pause(u, 1 + R(1));
      return 0;
    }
    FollowPath(u);
    // A leader standing on the group target clears it and stops, so the next decision picks anew.
    if (leader && g.targetX == UnitCellX(u) && g.targetY == UnitCellY(u)) {
      g.targetX = g.targetY = 0;
      ClearPath(u);
    }
    return 0;
  }
  if (!home) {
    int tx = x, ty = y;
    // An idle exploring hero looks for a box or an enemy, and the leader looks one cell further.
    if (FindBoxOrEnemy(u, floor, &tx, &ty, leader ? u.reach + 1 : u.reach)) {
      PlanPath(u, x, y, tx, ty);
      return 0;
    }
  }
  if (TryHeal(u)) return 0;
  // Blessing is tried on a draw of 7 or less in R(99), and only by kinds with the bless ability
  // that are ready and have MP.
  if ((KindOf(u).abilities & AbilityBless) && u.recovery == 0 && u.cooldown == 0 && u.hp > 0 && u.mpCur > 0 &&
      R(99) <= 7 && TryBless(u))
    return 0;
  return leader ? LeaderDecision(u, g, party, x, y, searchUsedBefore) : FollowerDecision(u, g, party, x, y);
}

int MonsterDecision(Unit& u) {
  const int x = UnitCellX(u), y = UnitCellY(u);
  // Eggs never strike. Side 1 is the heroes.
  if (u.meleeLock == 0 && !IsEggKind(u.kind)) {
    if (const int enemy = AdjacentEnemy(u, 1)) {
      MeleeAttack(UnitById(enemy), u);
      return 0;
    }
  }
  if (u.pathSteps) {
    // On a path, a ranked monster pauses when R(999) is below 100 and an unranked one below 400,
    // so rank keeps it moving.
    if (R(999) < (RankMarkOf(u) ? 100 : 400)) Pause(u, 1 + R(1));
    else FollowPath(u);
    return 0;
  }
  if (TryHeal(u)) return 0;
  const int mark = static_cast<int>(RankMarkOf(u));
  // Sight is rank mark + 1, or 4 without a mark, measured from home in the larger axis. Within it
  // the monster seeks heroes up to sight + 1 cells around itself, and with none found a rank-1
  // monster rests on a draw below 30 in R(99) instead of wandering. Outside it the monster goes
  // home.
  const int sight = mark ? mark + 1 : 4;
  if (std::max(std::abs(x - u.homeX), std::abs(y - u.homeY)) < sight) {
    int tx = x, ty = y;
    if (!FindUnitsOfSide(u.floor, &tx, &ty, sight + 1, 1)) {
      if (mark == 1 && R(99) < 30) Pause(u, 3 + R(1));
      else Wander(u);
      return 0;
    }
    // It casts at a hero on the found cell when it can, and still walks toward that cell.
    if (CanCast(u))
      if (Unit* target = OccupantOfSide(u.floor, tx, ty, 1)) CastAt(u, *target);
    PlanPath(u, x, y, tx, ty);
    return 0;
  }
  PlanPath(u, x, y, u.homeX, u.homeY);
  return 0;
}

}  // namespace

// Must run before each round's UnitDecision calls, so that the round's long search is free again.
void BeginDecisions() { g_longSearchUsed = false; }

// Magic counts with its bonus, so a bonus can enable or cancel casting.
bool CanCast(const Unit& u) {
  return u.recovery == 0 && u.cooldown == 0 && u.hp > 0 && u.mpCur > 0 && u.magic + MagicBonus(u) > 0;
}

// occupantA is checked before occupantB, and hit points are not checked.
Unit* OccupantOfSide(int floor, int x, int y, int side) {
  const Cell& c = CellAt(floor, x, y);
  for (uint16_t id : {c.occupantA, c.occupantB})
    if (id && SideOf(UnitById(id)) == side) return &UnitById(id);
  return nullptr;
}

int PartySlotOf(const Unit& u) {
  // -1 for monsters, for ungrouped heroes and for groups whose parent slot lies beyond the party
  // slots.
  if (!u.group || !IsHero(u)) return -1;
  const int slot = GroupSlotInParent(GroupById(u.group));
  return slot < kPartySlots ? slot : -1;
}

int UnitDecision(Unit& u) {
  // The flag is read before the decision, so a search the unit makes itself does not stop its own
  // Travel later in the same call.
  const bool searchUsedBefore = g_longSearchUsed;
  return IsHero(u) ? HeroDecision(u, searchUsedBefore) : MonsterDecision(u);
}

void TakeTreasure(Installation& box, Unit& hero) {
  if (box.type != InstallationBox || !IsHero(hero)) return;
  GameState& s = State();
  if (OnShownFloor(hero.floor)) Events().Sound(12);
  // Progress 0 makes FullBoxAt treat the box as empty.
  box.progress = 0;
  const ItemDef& item = ItemDefs[box.content];
  // Healing adds item.heal up to the maximum, for every living group member when the item is
  // party-wide and otherwise for the taker alone.
  if (item.heal > 0) {
    const auto heal = [&item](Unit& m) {
      m.hp = static_cast<int16_t>(std::min<int>(m.maxHp, m.hp + item.heal));
      const int lift = TerrainLift(m.floor, static_cast<int>(m.x), static_cast<int>(m.y));
      SpawnEffect(m.x, m.y - static_cast<float>(lift) - 8.0f, 396, 0, 12, m.floor);
      if (OnShownFloor(m.floor)) Events().Sound(24);
    };
    if (item.partyWide && hero.group) {
      for (uint16_t id : GroupById(hero.group).members)
        if (id && UnitById(id).hp > 0) heal(UnitById(id));
    } else {
      heal(hero);
    }
  }
  // Category 2 items are never carried. Otherwise a higher item number replaces the equipment.
  if (item.category != 2 && box.content > hero.equipment) hero.equipment = box.content;
  hero.cooldown = static_cast<uint8_t>(10 + R(4));
  hero.curSpeed = 0.0f;
  const int m = item.worth;
  // Worth 10 with 50 exploits gives 10 + 50 = 60. A ranked hero loses 10 per rank but keeps at
  // least the worth and at most 1000.
  int sat = m + hero.hero.exploits * m / 10;
  const int rank = RankOf(hero);
  if (rank > 0) sat = std::clamp(sat - 10 * rank, m, 1000);
  // Under 3500 renown the value is rescaled by how far renown lies below 6000: renown 1000 and
  // satisfaction 20 give 5000 × 21 / 1000 = 105. That is tripled for the first hero, then kept
  // between the worth and 1000.
  if (s.Renown < 3500) {
    int v = static_cast<int>(static_cast<float>(6000 - s.Renown) * static_cast<float>(std::max(sat, m) + 1) / 1000.0f);
    if (hero.hero.heroBits & HeroBitFirstHero) v *= 3;
    sat = std::clamp(v, m, 1000);
  }
  // Slow kinds, with speed below 7, keep a quarter of their exploits, and others a third.
  AddSatisfaction(hero, sat, KindOf(hero).speed < 7 ? 4 : 3);
  RecountDungeon();
}

int TakeStairs(Unit& u, int x, int y, int newFloor) {
  // Below floor 0 the unit leaves and 1 is returned. Past the last floor, or without an entry cell
  // on the new floor, 0 is returned and nothing moves.
  if (newFloor < 0) {
    LeaveDungeon(u, 0);
    return 1;
  }
  if (newFloor >= kFloorCount) return 0;
  int ex = x, ey = y;
  if (!FindEntryCell(u, &ex, &ey, newFloor)) return 0;
  Events().Sound(20);
  SpawnEffectAtUnit(u, 408, 0, -8);
  const int party = PartySlotOf(u);
  const bool leader = u.group && GroupById(u.group).members[0] == u.id;
  // The leader marks the cell it leaves as visited on its party map.
  if (leader && party >= 0) MarkVisited(party, u.floor, UnitCellX(u), UnitCellY(u));
  VacateCell(u);
  const int oldFloor = u.floor;
  u.floor = static_cast<uint8_t>(newFloor);
  if (leader && party >= 0) {
    const Cell& arrival = CellAt(newFloor, ex, ey);
    // Arriving on stairs records the arrival cell, which ChooseTarget scores 2000 higher so the
    // group does not go straight back. An unknown arrival cell becomes a way out: visited up
    // stairs for a living leader, or known down stairs.
    if (arrival.kind == CellStairsUp || arrival.kind == CellStairsDown) {
      Group& g = GroupById(u.group);
      g.arrivalX = static_cast<uint16_t>(ex);
      g.arrivalY = static_cast<uint16_t>(ey);
      uint8_t& e = PartyMap(party, newFloor, ex, ey);
      if ((e & kExploreMarkMask) == ExploreUnknown) {
        if (arrival.kind == CellStairsUp && u.hp > 0) e = ExploreVisited | ExploreWayOut;
        else if (arrival.kind == CellStairsDown) e = ExploreStairsDown | ExploreWayOut;
      }
    }
  }
  // The unit stands 8 px into the entry cell on each axis.
  u.x = static_cast<float>(ex * kCellSize + 8);
  u.y = static_cast<float>(ey * kCellSize + 8);
  ClearPath(u);
  OccupyCell(u, true);
  u.cooldown = static_cast<uint8_t>(8 + R(8));
  SpawnEffectAtUnit(u, 408, 0, -8);
  if (IsHero(u)) {
    if (party >= 0) RevealAround(party, ex, ey, newFloor, 1, 0);
    // Going deeper earns a hero 62 exploits.
    if (newFloor > oldFloor) AddExploits(u, 62);
  }
  return 1;
}

void LeaveDungeon(Unit& hero, int teleported) {
  GameState& s = State();
  if (teleported) Events().Sound(38);
  Events().Sound(20);
  SpawnEffectAtUnit(hero, 408, 0, -8);
  if (!(s.ProgressFlags & ProgressTutorialDone) && s.TutorialStep == 5) s.TutorialStep = 6;
  // The hero's share leaves the group sums before the hero is freed.
  if (hero.group) {
    Group& g = GroupById(hero.group);
    g.sumSatisfaction = static_cast<uint16_t>(g.sumSatisfaction - hero.hero.satisfaction);
    g.sumExploits = static_cast<uint16_t>(g.sumExploits - hero.hero.exploits);
  }
  // v is satisfaction times rank + 1, cut to a third when teleported.
  int v = hero.hero.satisfaction * (RankOf(hero) + 1);
  if (teleported) v /= 3;
  int change;
  if (v > 0) {
    // share is the percentage of headroom below 999999 renown: 100 at renown 0 and 50 at 499999.
    // change is a / 200, with 100 added first unless a % 100 is under 5. Satisfaction 100 at rank
    // 0 and renown 0 give a = 10000 and a change of 50.
    const int share = static_cast<int>(static_cast<int64_t>(999999 - s.Renown) * 100 / 999999);
    const int a = v * share;
    change = (a % 100 < 5 ? a : a + 100) / 200;
  } else {
    // With no satisfaction, renown falls by 1, or by renown / 1000 from 5000 up, times 2 ×
    // difficulty + 1. Renown 8000 at difficulty 1 costs 24.
    change = (s.Renown < 5000 ? -1 : -(s.Renown / 1000)) * (Difficulty() * 2 + 1);
  }
  const RenownCause cause = teleported ? (change > 0 ? CauseGaveUpPleased : CauseGaveUpEmptyHanded)
                                       : (change > 0 ? CauseLeftSatisfied : CauseLeftEmptyHanded);
  AddRenownFor(cause, change);
  s.ProgressFlags |= ProgressRenownChanged;
  Events().Message(change >= 0 ? 367 : 368, MessageArgs().Str(KindName(hero.kind)).Int(change));
  // Kinds from KindGenreiKnight up clear the boss flags and set the boss cooldown to 255.
  if (hero.kind >= KindGenreiKnight) {
    s.BossFlags &= ~(BossGenreiAbout | BossSpirialAbout | BossPartyInside);
    s.BossCooldown = 255;
    Events().MusicChanged();
    Events().Message(369, MessageArgs().Str(KindName(hero.kind)));
  }
  VacateCell(hero);
  FreeUnit(hero);
}

void ChooseTarget(int groupId, int* outX, int* outY) {
  *outX = *outY = 0;
  const Group& g = GroupById(groupId);
  const Unit& leader = UnitById(g.members[0]);
  const int party = GroupSlotInParent(g);
  const int floor = leader.floor;
  const int lx = UnitCellX(leader), ly = UnitCellY(leader);
  const bool home = HeadingHome(g);
  int exploreScore = INT32_MAX, ex = 0, ey = 0;
  int stairsScore = INT32_MAX, sx = 0, sy = 0, stairsCode = 0;
  // Over cells 1..36 by 1..25, seen cells score 10 per cell of distance plus R(14). Known stairs
  // score the same distance plus R(29), down stairs another 20 + R(30), and the stairs the group
  // arrived by another 2000.
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 36; ++x) {
      uint8_t& e = PartyMap(party, floor, x, y);
      const int code = e & kExploreMarkMask;
      const int distance = 10 * std::max(std::abs(x - lx), std::abs(y - ly));
      if (code == ExploreSeen) {
        const int score = distance + R(14);
        if (score < exploreScore) {
          exploreScore = score;
          ex = x;
          ey = y;
        }
      } else if (code == ExploreStairsUp || code == ExploreStairsDown) {
        int score = distance + R(29);
        if (code == ExploreStairsDown) score += 20 + R(30);
        if (x == g.arrivalX && y == g.arrivalY) score += 2000;
        if (score < stairsScore) {
          stairsScore = score;
          sx = x;
          sy = y;
          stairsCode = code;
        }
      }
      // A homebound group returns at once the first way-out cell in scan order that the leader
      // stands on or that RouteTo can reach. A way-out mark on down stairs under the leader is
      // removed instead.
      if (home && (e & ExploreWayOut)) {
        if (x == lx && y == ly) {
          if (CellAt(floor, x, y).kind == CellStairsDown) {
            e = static_cast<uint8_t>(e & ~ExploreWayOut);
          } else {
            *outX = x;
            *outY = y;
            return;
          }
        } else {
          int wx, wy;
          if (RouteTo(lx, ly, x, y, &wx, &wy, 1)) {
            *outX = x;
            *outY = y;
            return;
          }
        }
      }
    }
  }
  // A homebound group then falls back to the best known up stairs, the floor's nearest up stairs,
  // the best seen cell, or 0 when none exists.
  if (home) {
    if (stairsCode == ExploreStairsUp) {
      *outX = sx;
      *outY = sy;
      return;
    }
    int ux = 0, uy = 0;
    FindNearestKind(&leader, &ux, &uy, CellStairsUp);
    if (ux != 0) {
      *outX = ux;
      *outY = uy;
    } else if (ex != 0) {
      *outX = ex;
      *outY = ey;
    }
    return;
  }
  if (ex != 0) {
    // An exploring group takes stairs over a seen cell only when three times the stairs' score is
    // lower. Stairs scoring 25 against a cell scoring 90 give 75 < 90, so the stairs win.
    const bool stairsWin = sx != 0 && 3 * stairsScore < exploreScore;
    *outX = stairsWin ? sx : ex;
    *outY = stairsWin ? sy : ey;
    return;
  }
  // With no seen cell the known stairs are taken, else the nearest down stairs. A miss leaves 0 in
  // both outputs.
  if (sx == 0) {
    int dx = 0, dy = 0;
    FindNearestKind(&leader, &dx, &dy, CellStairsDown);
    *outX = dx;
    *outY = dx ? dy : 0;
    return;
  }
  *outX = sx;
  *outY = sy;
}

// Looks for a seen cell one orthogonal step away, then two steps away through each neighbour,
// trying directions from a random start. Returns 1 with the cell in outX and outY, or 0 when none
// is found.
int NearSeenCell(int party, int x, int y, int floor, int* outX, int* outY) {
  static constexpr int kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};
  // R(3) picks the starting direction, and & 3 wraps it around the four.
  const int start = R(3);
  const auto seen = [&](int cx, int cy) {
    return InsideGrid(cx, cy) && (PartyMap(party, floor, cx, cy) & kExploreMarkMask) == ExploreSeen;
  };
  for (int i = 0; i < 4; ++i) {
    const int d = (start + i) & 3;
    if (seen(x + kDx[d], y + kDy[d])) {
      *outX = x + kDx[d];
      *outY = y + kDy[d];
      return 1;
    }
  }
  for (int i = 0; i < 4; ++i) {
    const int d = (start + i) & 3;
    const int nx = x + kDx[d], ny = y + kDy[d];
    // The two-step ring includes diagonal cells and the unit's own cell.
    for (int j = 0; j < 4; ++j) {
      const int d2 = (start + j) & 3;
      if (seen(nx + kDx[d2], ny + kDy[d2])) {
        *outX = nx + kDx[d2];
        *outY = ny + kDy[d2];
        return 1;
      }
    }
  }
  return 0;
}
