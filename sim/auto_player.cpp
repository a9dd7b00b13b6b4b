// The strategy player's rules, in the order it applies them each round:
//
//  1. Dig: every open floor gets one long winding corridor, floor 0 from the
//     entrance, each deeper floor from the stairs that lead to it, so every
//     box and post lies on the heroes' one way through.
//  2. Open the next floor as soon as its price leaves a small reserve.
//  3. Treasure: fill every box place with the most valuable item research
//     allows and the purse can refill (Essence is kept for revivals), up to
//     a little more worth than the boss asks for; then swap the poorest box
//     for a better item, so fewer boxes hold the same worth.
//  4. Dismiss monsters down for good (they fell with no Essence for their
//     revival); buy Zombies and Slimes up to the open floors' limit, Zombies
//     (mostly Funds), Slimes only while Essence is ample.
//  5. Floor 0 is left to the treasure, so weak parties take it and leave
//     pleased; monsters guard the floors below, the newest on the shallowest
//     floor with room, eggs on the two deepest floors.
//  6. Stronger monsters go deeper: a monster stronger than the weakest one a
//     floor below changes places with it.
//  7. Take every training due (the offer worth more by a fixed table), hatch
//     every egg that is ready, and pair the two monsters whose child ranks
//     highest once the price leaves a reserve.
//  8. The boss mark goes to the strongest monster, captains' marks to the
//     next four.
#include "sim/auto_player.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dungeon/content_tables.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/units.h"
#include "sim/growth.h"
#include "sim/player_actions.h"
#include "sim/renown.h"
#include "sim/sim_common.h"

namespace {

constexpr int kFundsReserve = 30;
constexpr int kEssenceReserve = 30;
// Essence pays for every revival: treasure whose refills cost Essence is
// stocked only while this much is in hand.
constexpr int kEssenceAmple = 200;
constexpr int kBoxPlaces = 7;
// Every box taken is refilled at its item's price: treasure beyond what the
// boss asks for (worth 60) only costs Funds.
constexpr int kTreasureTarget = 70;
constexpr int kPostPlaces = 8;
constexpr int kMaxPathCells = 200;
// The corridor's turning points (map pixels) on floors 0, 2 and 4; floors 1,
// 3 and 5 walk them backwards, so each floor ends where the next begins.
constexpr int kTurns[8][2] = {{536, 64}, {64, 64}, {64, 160}, {536, 160}, {536, 256}, {64, 256}, {64, 352}, {536, 352}};

struct Place {
  int x, y;
};

struct FloorPlan {
  Place path[kMaxPathCells];
  int length;
  Place boxes[kBoxPlaces];
  Place posts[kPostPlaces];
  bool dug;
};

struct Plan {
  FloorPlan floors[kFloorCount];
};
Plan g_plan;

void TracePath(int floor, FloorPlan& plan) {
  plan.length = 0;
  for (int i = 0; i + 1 < 8; ++i) {
    const int a = floor % 2 ? 7 - i : i, b = floor % 2 ? 6 - i : i + 1;
    const int x0 = kTurns[a][0], y0 = kTurns[a][1], x1 = kTurns[b][0], y1 = kTurns[b][1];
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / kCellSize;
    for (int k = 0; k <= steps; ++k) {
      const Place p{(x0 + (x1 - x0) * k / steps) / kCellSize, (y0 + (y1 - y0) * k / steps) / kCellSize};
      if (plan.length > 0 && plan.path[plan.length - 1].x == p.x && plan.path[plan.length - 1].y == p.y) continue;
      if (plan.length < kMaxPathCells) plan.path[plan.length++] = p;
    }
  }
  // Fifteen places spread along the way, clear of both ends: boxes and posts
  // take turns, a post first.
  const int first = 6, last = plan.length - 7;
  for (int k = 0; k < kBoxPlaces + kPostPlaces; ++k) {
    const Place p = plan.path[first + (last - first) * k / (kBoxPlaces + kPostPlaces - 1)];
    if (k % 2) plan.boxes[k / 2] = p;
    else plan.posts[k / 2] = p;
  }
}

int DeepestOpenFloor() {
  int deepest = 0;
  for (int f = 0; f < kFloorCount; ++f)
    if (FloorOpen(f)) deepest = f;
  return deepest;
}

void ShowFloor(int floor) {
  State().ShownFloor = static_cast<uint8_t>(floor);
  BindCurrentFloor(floor);
}

// Rule 1.
void DigOpenFloors() {
  for (int f = 0; f < kFloorCount; ++f) {
    FloorPlan& plan = g_plan.floors[f];
    if (plan.dug || !FloorOpen(f)) continue;
    ShowFloor(f);
    for (int i = 0; i + 1 < 8; ++i) {
      const int a = f % 2 ? 7 - i : i, b = f % 2 ? 6 - i : i + 1;
      DigSegment(kTurns[a][0], kTurns[a][1], kTurns[b][0], kTurns[b][1]);
    }
    plan.dug = true;
  }
}

// Rule 2.
void OpenNextFloor() {
  const int d = DeepestOpenFloor();
  if (d == kFloorCount - 1 || State().Funds < FloorUnlockCost[d] + kFundsReserve) return;
  const FloorPlan& plan = g_plan.floors[d];
  const Place end = plan.path[plan.length - 1];
  ShowFloor(d);
  BuildStairs(end.x, end.y, true);
  DigOpenFloors();
}

int BoxItemAt(int floor, Place p) {
  const Cell& c = CellAt(floor, p.x, p.y);
  if (c.kind != CellTreasureBox || !c.installation) return -1;
  return State().Installations[c.installation].content;
}

// The most valuable researched item that may have one more box and whose
// refills the resources can pay (Essence only when it is ample); -1 when none.
int BestItem() {
  const GameState& s = State();
  int best = -1;
  for (int item = 0; item < s.ResearchLevel && item < kItemDefCount; ++item) {
    const ItemDef& d = ItemDefs[item];
    if (s.BoxesPerItem[item] >= d.maxBoxes) continue;
    if (d.costFunds + kFundsReserve > s.Funds) continue;
    if (d.costEssence > 0 && s.Essence < kEssenceAmple) continue;
    if (best < 0 || d.worth > ItemDefs[best].worth) best = item;
  }
  return best;
}

int PlacedWorth() {
  int worth = 0;
  for (int f = 0; f < kFloorCount; ++f)
    for (const Place& p : g_plan.floors[f].boxes)
      if (BoxItemAt(f, p) >= 0) worth += ItemDefs[BoxItemAt(f, p)].worth;
  return worth;
}

// Rule 3.
void StockTreasure() {
  const int deepest = DeepestOpenFloor();
  for (int f = 0; f <= deepest; ++f) {
    for (const Place& p : g_plan.floors[f].boxes) {
      if (BoxItemAt(f, p) >= 0) continue;
      if (PlacedWorth() >= kTreasureTarget) break;
      const int item = BestItem();
      if (item < 0) return;
      ShowFloor(f);
      BuildBox(p.x, p.y, item);
    }
  }
  // Every place is full: the poorest box gives way to a better item.
  int poorFloor = -1;
  Place poor{};
  int poorWorth = 1 << 30;
  for (int f = 0; f <= deepest; ++f)
    for (const Place& p : g_plan.floors[f].boxes) {
      const int item = BoxItemAt(f, p);
      if (item >= 0 && ItemDefs[item].worth < poorWorth) {
        poorWorth = ItemDefs[item].worth;
        poorFloor = f;
        poor = p;
      }
    }
  const int better = BestItem();
  if (poorFloor < 0 || better < 0 || ItemDefs[better].worth <= poorWorth) return;
  RemoveObject(poor.x, poor.y, poorFloor);
  ShowFloor(poorFloor);
  BuildBox(poor.x, poor.y, better);
}

// Rule 4. A monster that fell while there was no Essence for its revival
// stays down for good: it is dismissed to free its place.
void BuyMonsters() {
  const GameState& s = State();
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    const Unit& u = s.UnitTable[id];
    if (InUse(u) && !IsHero(u) && u.hp <= 0 && u.cooldown == 0 && IsOutside(u)) Dismiss(static_cast<int>(id));
  }
  for (;;) {
    int id = 0;
    const bool slime = s.Essence >= KindDefs[KindSlime].costEssence + kEssenceAmple;
    const bool zombie = s.Funds >= KindDefs[KindZombie].costFunds + kFundsReserve &&
                        s.Essence >= KindDefs[KindZombie].costEssence + kEssenceReserve;
    if (!slime && !zombie) return;
    if (Buy(slime ? KindSlime : KindZombie, &id)) return;
  }
}

bool IsEgg(const Unit& u) { return u.kind == KindDragonEgg || u.kind == KindVasterDragonEgg; }
int PostFloor(const Unit& u) { return u.post ? (u.post >> 12) & 7 : -1; }
Place PostCell(const Unit& u) { return {u.post & 0x3F, (u.post >> 6) & 0x3F}; }

// The unit posted at a place of the floor's plan, or 0.
int PostedAt(int floor, Place p) {
  const GameState& s = State();
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    const Unit& u = s.UnitTable[id];
    if (!InUse(u) || IsHero(u) || PostFloor(u) != floor) continue;
    const Place c = PostCell(u);
    if (c.x == p.x && c.y == p.y) return static_cast<int>(id);
  }
  return 0;
}

bool GuardFloor(int floor, const Unit& u, int deepest) {
  if (IsEgg(u)) return floor >= 4;
  return deepest == 0 || floor >= 1;
}

// Rule 5.
void PostMonsters() {
  const GameState& s = State();
  const int deepest = DeepestOpenFloor();
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    const Unit& u = s.UnitTable[id];
    if (!InUse(u) || IsHero(u) || u.post || u.hp <= 0 || !IsOutside(u)) continue;
    bool posted = false;
    for (int f = 0; f <= deepest && !posted; ++f) {
      if (!GuardFloor(f, u, deepest)) continue;
      for (const Place& p : g_plan.floors[f].posts) {
        if (PostedAt(f, p)) continue;
        ShowFloor(f);
        posted = Deploy(static_cast<int>(id), p.x, p.y, true) == nullptr;
        break;
      }
    }
  }
}

// Moves a posted monster to another place: back to the reserve and out again.
void Repost(int id, int floor, Place p) {
  Unit& u = UnitById(id);
  if (!IsOutside(u)) Recall(id, false);
  u.post = 0;
  ShowFloor(floor);
  Deploy(id, p.x, p.y, true);
}

// Rule 6.
void StrongerDeeper() {
  const GameState& s = State();
  const int deepest = DeepestOpenFloor();
  for (int f = 1; f < deepest; ++f) {
    int strong = 0, weak = 0, strongForce = -1, weakForce = 1 << 30;
    for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
      const Unit& u = s.UnitTable[id];
      if (!InUse(u) || IsHero(u) || IsEgg(u) || u.hp <= 0) continue;
      const int force = UnitForce(u);
      if (PostFloor(u) == f && force > strongForce) strong = static_cast<int>(id), strongForce = force;
      if (PostFloor(u) == f + 1 && force < weakForce) weak = static_cast<int>(id), weakForce = force;
    }
    if (!strong || !weak || strongForce <= weakForce) continue;
    const Place a = PostCell(UnitById(strong)), b = PostCell(UnitById(weak));
    Repost(strong, f + 1, b);
    Repost(weak, f, a);
    return;
  }
}

// How much a training of each type is worth per point: stat types 11..19
// (HP, MP, attack, defence, magic, spirit, HP and MP regeneration, revival),
// then skills 0..10.
int TrainingValue(const TrainingChoice& c) {
  static constexpr int kStat[9] = {3, 1, 6, 5, 2, 2, 3, 1, 2};
  static constexpr int kSkill[11] = {12, 12, 10, 4, 6, 4, 6, 4, 5, 5, 5};
  if (c.type >= 11 && c.type <= 19) return kStat[c.type - 11] * c.amount;
  return c.type >= 0 && c.type <= 10 ? kSkill[c.type] : 0;
}

// Rule 7.
void GrowMonsters() {
  const GameState& s = State();
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    const Unit& u = s.UnitTable[id];
    if (!InUse(u) || IsHero(u)) continue;
    while (CanTrain(u)) {
      TrainingChoice offers[2];
      TrainingOffer(u, offers);
      if (Train(static_cast<int>(id), TrainingValue(offers[1]) > TrainingValue(offers[0]) ? 1 : 0)) break;
    }
    if (HatchReady(u)) HatchEgg(static_cast<int>(id));
  }
  int bestA = 0, bestB = 0, bestScore = -1;
  for (uint32_t a = 1; a < s.UnitHighWater && a < kUnitSlots; ++a) {
    const Unit& ua = s.UnitTable[a];
    if (!InUse(ua) || IsHero(ua) || ua.hp <= 0 || !CanBreed(ua)) continue;
    for (uint32_t b = a + 1; b < s.UnitHighWater && b < kUnitSlots; ++b) {
      const Unit& ub = s.UnitTable[b];
      if (!InUse(ub) || IsHero(ub) || ub.hp <= 0) continue;
      const int kind = BreedResultFor(ua, ub);
      if (!kind) continue;
      const int score = KindDefs[kind].rank * 100 + KindDefs[kind].listOrder;
      if (score > bestScore) bestScore = score, bestA = static_cast<int>(a), bestB = static_cast<int>(b);
    }
  }
  if (!bestA) return;
  const PairPrice price = PairingPrice(BreedResultFor(UnitById(bestA), UnitById(bestB)));
  if (s.Funds < price.funds + kFundsReserve || s.Essence < price.essence + kEssenceReserve) return;
  int child = 0;
  Pair(bestA, bestB, &child);
}

// Rule 8.
void GiveMarks() {
  const GameState& s = State();
  int order[kUnitSlots], count = 0;
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    const Unit& u = s.UnitTable[id];
    if (InUse(u) && !IsHero(u) && !IsEgg(u)) order[count++] = static_cast<int>(id);
  }
  std::stable_sort(order, order + count,
                   [](int a, int b) { return UnitForce(UnitById(a)) > UnitForce(UnitById(b)); });
  const auto wanted = [](int rank) { return rank == 0 ? 1 : rank <= kMaxCaptains ? 2 : 0; };
  // Wrong marks are taken first, so the captains' places are free to move.
  for (int i = 0; i < count; ++i) {
    const int had = static_cast<int>(RankMarkOf(UnitById(order[i])));
    if (had != 0 && had != wanted(i)) SetMark(order[i], 0);
  }
  for (int i = 0; i < count; ++i)
    if (wanted(i) != 0) SetMark(order[i], wanted(i));
}

}  // namespace

void AutoPlayerStart() {
  std::memset(&g_plan, 0, sizeof g_plan);
  for (int f = 0; f < kFloorCount; ++f) TracePath(f, g_plan.floors[f]);
}

void AutoPlayerAct() {
  const int shown = State().ShownFloor;
  DigOpenFloors();
  OpenNextFloor();
  StockTreasure();
  BuyMonsters();
  PostMonsters();
  StrongerDeeper();
  GrowMonsters();
  GiveMarks();
  PostMonsters();
  ShowFloor(shown);
}
