/*
 * Carries out player commands. Each checks its arguments and the game state, returns a reason
 * string on refusal and nullptr on success, and only then charges costs, plays sounds through
 * Events and changes the dungeon. Commands aimed at a monster look it up through MonsterById,
 * which refuses out-of-range ids, unused records and heroes. After changing objects on a floor or
 * the monster roster, most commands call RecountDungeon so the floor counters stay current.
 */
#include "sim/player_actions.h"

#include <algorithm>
#include <cstdlib>

#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "sim/effects.h"
#include "sim/renown.h"
#include "sim/sim_common.h"
#include "sim/sim_events.h"

namespace {

// The pairing price by the child's rank (0..8).
constexpr int kPairFunds[9] = {10, 100, 150, 200, 250, 300, 350, 400, 500};
// Example: a child of rank 3 costs 200 Funds and 100 Essence.
constexpr int kPairEssence[9] = {1, 10, 50, 100, 150, 200, 250, 300, 400};
// The terrain tool's brush strength and how far the pointer moves per frame
// while a headless player digs.
constexpr int kDigBrush = 60;
constexpr int kDigStep = 4;
// The gift egg comes with the first stairs only while fewer monsters exist.
constexpr int kGiftMonsterLimit = 42;

// The placement rules the building tools share: a cell inside 2..35 x 2..23,
// not in the entrance corner of floor 0, and no object at or next to it.
const char* PickCell(int x, int y, int floor) {
  // Rules are tested in order and the first broken one is returned; FindObjectNear works on
  // copies, leaving the given cell untouched.
  if (x < 2 || x > 35 || y < 2 || y > 23) return "the cell lies outside the building area (2..35, 2..23)";
  if (floor == 0 && x >= 31 && y <= 5) return "nothing can be built in the entrance corner";
  int fx = x, fy = y;
  if (FindObjectNear(&fx, &fy, floor)) return "another object stands at or next to this cell";
  return nullptr;
}

int PlacedWorth() {
  int worth = 0;
  // Sums the worth of every box's content over the whole cell grid, built or not.
  for (const Cell& c : State().CellGrid)
    if (c.kind == CellTreasureBox && c.installation)
      worth += ItemDefs[State().Installations[c.installation].content].worth;
  return worth;
}

Unit* MonsterById(int id) {
  if (id < 1 || id > kMaxUnitId || !InUse(UnitById(id)) || IsHero(UnitById(id))) return nullptr;
  return &UnitById(id);
}

// A monster leaves the game: off its cell, out of its group, record freed.
void RemoveMonster(Unit& u) {
  // A member of a group waiting outside holds no cell, so only others are vacated, before the
  // record is freed.
  if (u.group != 0 && !(GroupById(u.group).state & GroupWaitingOutside)) VacateCell(u);
  FreeUnit(u);
}

}  // namespace

PairPrice PairingPrice(int kind) {
  // The kind wraps modulo kKindCount and the rank is clamped, so any rank maps to a price.
  const int rank = std::clamp<int>(KindDefs[kind % kKindCount].rank, 0, 8);
  return {kPairFunds[rank], kPairEssence[rank]};
}

// Bit f of UnlockedFloors opens floor f; a new game sets only bit 0.
bool FloorOpen(int floor) { return floor >= 0 && floor < kFloorCount && ((State().UnlockedFloors >> floor) & 1); }

int MonsterCount() {
  int n = 0;
  for (uint32_t id = 1; id < State().UnitHighWater && id < kUnitSlots; ++id)
    if (InUse(UnitById(static_cast<int>(id))) && !IsHero(UnitById(static_cast<int>(id)))) ++n;
  return n;
}

const char* DigSegment(int x0, int y0, int x1, int y1) {
  GameState& s = State();
  for (int v : {x0, x1})
    if (v < 0 || v >= kHeightmapWidth) return "dig points lie on the map (X 0..607, Y 0..431)";
  for (int v : {y0, y1})
    if (v < 0 || v >= kHeightmapHeight) return "dig points lie on the map (X 0..607, Y 0..431)";
  if (!FloorOpen(s.CurrentFloor)) return "this floor is not open yet";
  BindCurrentFloor(s.CurrentFloor);
  const int dx = x1 - x0, dy = y1 - y0;
  // Steps of about kDigStep pixels along the longer axis, both ends included: (0,0) to (10,0)
  // gives frames 2 and strokes at x 0, 5 and 10; a zero-length segment makes one stroke.
  const int frames = std::max(std::abs(dx), std::abs(dy)) / kDigStep;
  int px = -1, py = -1;
  for (int f = 0; f <= frames; ++f) {
    const int x = frames ? x0 + dx * f / frames : x0;
    const int y = frames ? y0 + dy * f / frames : y0;
    TerrainStroke(x, y, kDigBrush, -1, &px, &py);
  }
  RebuildWalls(s.CurrentFloor);
  return nullptr;
}

const char* BuildStairs(int x, int y, bool down) {
  GameState& s = State();
  const int floor = s.CurrentFloor;
  if (floor == 0 && !down) return "floor 0 has no stairs up (its way out is the entrance)";
  if (floor == kFloorCount - 1 && down) return "floor 6 has no stairs down";
  if (!FloorOpen(floor)) return "this floor is not open yet";
  if (const char* why = PickCell(x, y, floor)) return why;
  // The paired stairs go on the neighbouring floor; anything standing at or next to that cell
  // there is cleared first.
  const int target = down ? floor + 1 : floor - 1;
  if (target == 0 && x >= 31 && y <= 5) return "nothing can be built in the entrance corner";
  // The unlock price is checked before anything changes and paid only when going down to a floor
  // not yet open.
  if (down && !FloorOpen(target) && s.Funds < FloorUnlockCost[floor]) return "not enough Funds to open the next floor";
  int ox = x, oy = y;
  if (FindObjectNear(&ox, &oy, target)) {
    if (CellAt(target, ox, oy).kind == CellStairsUp || CellAt(target, ox, oy).kind == CellStairsDown)
      TerrainChanged(target);
    Events().NamedSound("DATA\\del_kyoten.ogg");
    ClearCellObject(ox, oy, target);
  }
  if (down && !FloorOpen(target)) {
    PayCost(FloorUnlockCost[floor], 0);
    s.UnlockedFloors = static_cast<uint8_t>(s.UnlockedFloors | (1u << target));
  }
  Events().NamedSound("DATA\\cre_kyoten.ogg");
  int cx = x, cy = y;
  // PlaceCellObject may move the cell, and the paired stairs use the moved position; the current
  // floor is bound again afterwards.
  PlaceCellObject(&cx, &cy, down ? CellStairsDown : CellStairsUp);
  SpawnEffectAtCell(cx, cy, 12, 0, 12, floor);
  SpawnEffectAtCell(cx, cy, 0, 2, 12, floor);
  BindCurrentFloor(target);
  PlaceCellObject(&cx, &cy, down ? CellStairsUp : CellStairsDown);
  BindCurrentFloor(floor);
  // The gift flag is set on the first stairs even when no egg is granted; the egg needs fewer than
  // kGiftMonsterLimit monsters.
  if (!(s.ProgressFlags & ProgressStairsGift)) {
    s.ProgressFlags |= ProgressStairsGift;
    if (MonsterCount() < kGiftMonsterLimit) GrantGiftEgg();
  }
  RecountDungeon();
  return nullptr;
}

const char* BuildBox(int x, int y, int item) {
  GameState& s = State();
  const int floor = s.CurrentFloor;
  if (!FloorOpen(floor)) return "this floor is not open yet";
  if (const char* why = PickCell(x, y, floor)) return why;
  if (item < 0 || item >= kItemDefCount) return "no such item";
  // Items below ResearchLevel may be placed; a new game starts at level 1, so only item 0.
  if (item >= s.ResearchLevel) return "that item has not been researched yet";
  if (s.FloorCounters[floor][CountBoxes] >= 7) return "the floor already holds 7 treasure boxes";
  if (s.BoxesPerItem[item] >= ItemDefs[item].maxBoxes) return "no more boxes of that item may be placed";
  Events().NamedSound("DATA\\cre_kyoten.ogg");
  if (!PlaceTreasureBox(x, y, item)) return "every installation slot is in use";
  SpawnEffectAtCell(x, y, 24, 0, 12, floor);
  RecountDungeon();
  // BestTreasure keeps the highest placed worth seen, capped at 0xFFFF.
  s.BestTreasure = static_cast<uint16_t>(std::min(std::max<int>(s.BestTreasure, PlacedWorth()), 0xFFFF));
  return nullptr;
}

const char* BuildTrap(int x, int y, int kind) {
  GameState& s = State();
  const int floor = s.CurrentFloor;
  if (!FloorOpen(floor)) return "this floor is not open yet";
  if (const char* why = PickCell(x, y, floor)) return why;
  if (kind < 0 || kind >= kTrapDefCount) return "no such trap";
  if (s.FloorCounters[floor][CountTraps] >= 3) return "the floor already holds 3 traps";
  // Bit 0 marks a trap kind as available; the first placement of a kind pays its cost once, and a
  // new game opens kind 0 free.
  if (!(s.TrapAvailable[kind] & 1)) {
    const TrapDef& def = TrapDefs[kind];
    if (s.Funds < def.placeFunds || s.Essence < def.placeEssence)
      return "not enough Funds or Essence to make that trap available";
    AddFunds(-def.placeFunds);
    AddEssence(-def.placeEssence);
    s.TrapAvailable[kind] |= 1;
  }
  if (!PlaceTrap(x, y, kind)) return "every installation slot is in use";
  SpawnEffectAtCell(x, y, 24, 0, 12, floor);
  RecountDungeon();
  return nullptr;
}

const char* RemoveObject(int x, int y, int floor) {
  if (floor < 0 || floor >= kFloorCount || !InsideGrid(x, y)) return "no such cell";
  int ox = x, oy = y;
  if (!FindObjectNear(&ox, &oy, floor)) return "nothing stands at or next to this cell";
  // The entrance-corner rule applies to the found object's cell, not the one given.
  if (floor == 0 && ox >= 31 && oy <= 5) return "nothing can be removed in the entrance corner";
  const uint8_t kind = CellAt(floor, ox, oy).kind;
  if (kind == CellStairsUp || kind == CellStairsDown) TerrainChanged(floor);
  Events().NamedSound("DATA\\del_kyoten.ogg");
  ClearCellObject(ox, oy, floor);
  RecountDungeon();
  return nullptr;
}

const char* Buy(int kind, int* id) {
  if (kind != KindZombie && kind != KindSlime) return "only Zombies (1) and Slimes (4) can be bought";
  int message = 0;
  *id = BuyMonster(kind, &message);
  if (!*id) return message == 355 ? "too many monsters for the open floors" : "not enough Funds or Essence";
  return nullptr;
}

const char* Deploy(int id, int x, int y, bool keepPost) {
  Unit* u = MonsterById(id);
  if (!u) return "no monster with that id";
  if (!IsOutside(*u)) return "that monster is already in the dungeon";
  if (u->hp <= 0) return "that monster is down";
  const int floor = State().CurrentFloor;
  if (!FloorOpen(floor)) return "this floor is not open yet";
  // The cell becomes the pixel 8 in from its corner.
  const float px = static_cast<float>(x * kCellSize + 8), py = static_cast<float>(y * kCellSize + 8);
  int cx = 0, cy = 0, message = 0;
  const int target = DeployTarget(*u, px, py, floor, &cx, &cy, &message);
  if (target == DeployRefused) return message == 376 ? "eggs may only be posted on floors 5 and 6" : "no room there";
  // A DeployPostOnly answer is accepted only when the post is kept.
  if (target == DeployPostOnly && !keepPost) return "the floor's garrison is full";
  DeployMonster(*u, px, py, floor, keepPost ? PostKeep : PostNone, &message);
  RecountDungeon();
  return nullptr;
}

const char* Recall(int id, bool keepPost) {
  Unit* u = MonsterById(id);
  if (!u) return "no monster with that id";
  if (IsOutside(*u)) return "that monster is not in the dungeon";
  if (!keepPost) u->post = 0;
  Events().Sound(20);
  Events().Sound(38);
  ResetMonsterForReserve(*u, true);
  RecountDungeon();
  return nullptr;
}

const char* Train(int id, int choice) {
  Unit* u = MonsterById(id);
  if (!u) return "no monster with that id";
  if (!CanTrain(*u)) return "that monster has no training due";
  if (choice < 0 || choice > 1) return "the choice is 0 or 1";
  TrainingChoice offers[2];
  // The offers are recomputed here; the choice picks from what TrainingOffer returns now.
  TrainingOffer(*u, offers);
  ApplyTraining(*u, offers[choice]);
  return nullptr;
}

const char* Pair(int a, int b, int* child) {
  Unit* p = MonsterById(a);
  Unit* q = MonsterById(b);
  if (!p || !q || a == b) return "two different monsters are needed";
  const int kind = BreedResultFor(*p, *q);
  if (kind == 0) return "those two cannot be paired";
  const PairPrice price = PairingPrice(kind);
  GameState& s = State();
  if (s.Funds < price.funds || s.Essence < price.essence) return "not enough Funds or Essence";
  *child = Breed(*p, *q, kind);
  if (*child == 0) return "too many monsters";
  PayCost(price.funds, price.essence);
  Events().NamedSound("DATA\\shinka.ogg");
  RemoveMonster(*p);
  RemoveMonster(*q);
  // Every non-hero record, used or not, loses FlagLevelled, leaving the child the only flagged
  // monster.
  for (int id = 1; id < kUnitSlots; ++id)
    if (!IsHero(UnitById(id))) UnitById(id).flags &= ~FlagLevelled;
  UnitById(*child).flags |= FlagLevelled;
  RecountDungeon();
  return nullptr;
}

const char* HatchEgg(int id) {
  Unit* u = MonsterById(id);
  if (!u) return "no monster with that id";
  if (!HatchReady(*u)) return "that is not an egg ready to hatch";
  Hatch(*u);
  Events().NamedSound("DATA\\shinka.ogg");
  return nullptr;
}

const char* SetMark(int id, int mark) {
  Unit* u = MonsterById(id);
  if (!u) return "no monster with that id";
  if (mark < 0 || mark > 2) return "the mark is 0, 1 or 2";
  const int had = static_cast<int>(RankMarkOf(*u));
  // Asking for the mark already held succeeds without change.
  if (mark == had) return nullptr;
  if (u->kind == KindZombie || u->kind == KindSlime) {
    // Other kinds have no level requirement here.
    if (mark == 1 && u->level <= 3) return "a Zombie or Slime needs level 4 for the boss mark";
    if (mark == 2 && u->level == 1) return "a Zombie or Slime needs level 2 for a captain's mark";
  }
  if (mark == 2 && CountMark2() >= kMaxCaptains) return "four captains are the most";
  // An old mark is taken before the new one is given.
  if (had != 0) TakeMark(*u);
  if (mark != 0) GiveMark(*u, mark);
  return nullptr;
}

const char* Dismiss(int id) {
  Unit* u = MonsterById(id);
  if (!u) return "no monster with that id";
  Events().NamedSound("DATA\\death.ogg");
  RemoveMonster(*u);
  // A dismissed monster refunds 1 Essence.
  AddEssence(1);
  RecountDungeon();
  return nullptr;
}
