/*
 * Runs battle mode on floor 0: monsters line up by post, each stage spawns a hero army, and units
 * in battle take turns every step. EnterBattleMode saves floor 0's cells and heights, the unit
 * high-water mark and the difficulty, and LeaveBattleMode restores them from that backup once
 * every hero is gone. StageOver reports a stage done when either army force is zero or below, and
 * NextStage raises the stage and difficulty. Forces in Run() are totalled on placement and
 * recomputed for sides flagged in g_armyChanged.
 */
#include "sim/battle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "dungeon/dungeon_map.h"
#include "dungeon/units.h"
#include "render/geometry.h"
#include "resources/error_flags.h"
#include "sim/combat.h"
#include "sim/decisions.h"
#include "sim/effects.h"
#include "sim/local_search.h"
#include "sim/path.h"
#include "sim/renown.h"
#include "sim/sim_common.h"
#include "sim/sim_events.h"
#include "sim/sim_step.h"

namespace {

// Monsters are turned half a circle from the heroes' heading, so the two lines face each other.
constexpr float kPi = 3.14159265f;
constexpr int kBattleFloor = 0;
// Rows of the monsters' line-up: post floor + 18, no post at the back.
constexpr int kFirstArmyRow = 18;
// A post's floor (0..7) is added to 18 and capped here, so posts on floor 5 and deeper share the
// reserve row.
constexpr int kReserveRow = 23;

// Bit per side (0 monsters, 1 heroes) whose army force is out of date.
uint8_t g_armyChanged = 0;

bool IsLivingMonster(const Unit& u) { return InUse(u) && !IsHero(u) && u.hp > 0; }

// The k-th monster of a row stands out from the centre, alternating sides.
int ArmyColumn(int k) {
  // Even k step right from 19 and odd k step left from 18: k = 0, 1, 2, 3 give columns 19, 17, 21,
  // 15. Past column 34, or below 3, the column folds back inward.
  if (k % 2 == 0) {
    const int c = 19 + k;
    return c > 34 ? 69 - c : c;
  }
  const int c = 18 - k;
  return c < 3 ? 3 - c : c;
}

// No enemy within sight: now and then a step toward the nearest one of the
// side, otherwise a wander.
void Advance(Unit& u, int side) {
  // The unit heads for an enemy only when R(99) is below 30. With no enemy found, it still steps
  // along its current heading.
  if (R(99) >= 30) {
    Wander(u);
    return;
  }
  if (const int id = NearestUnitInRings(side, u.x, u.y)) FaceToward(u, UnitById(id));
  MoveStep(u);
}

// A hero strikes an adjacent monster, casts every third path step, keeps to its path with rare
// pauses, heads for a monster in reach, heals, blesses, and otherwise advances.
void HeroTurn(Unit& u) {
  const int x = UnitCellX(u), y = UnitCellY(u);
  const int reach = KindOf(u).reach + 1;
  if (u.meleeLock == 0) {
    if (const int enemy = AdjacentEnemy(u, 0)) {
      MeleeAttack(UnitById(enemy), u);
      return;
    }
    if (CanCast(u) && u.pathSteps % 3 == 0) {
      int tx = x, ty = y;
      if (FindUnitsOfSide(kBattleFloor, &tx, &ty, reach, 0))
        if (Unit* target = OccupantOfSide(kBattleFloor, tx, ty, 0)) CastAt(u, *target);
    }
  }
  if (u.pathSteps) {
    if (R(999) < 50) Pause(u, 1 + R(1));
    else FollowPath(u);
    return;
  }
  int tx = x, ty = y;
  if (FindUnitsOfSide(kBattleFloor, &tx, &ty, reach, 0)) {
    PlanPath(u, x, y, tx, ty);
    return;
  }
  if (TryHeal(u)) return;
  if ((KindOf(u).abilities & AbilityBless) && u.recovery == 0 && u.cooldown == 0 && u.mpCur > 0 && R(99) <= 7 &&
      TryBless(u))
    return;
  Advance(u, 0);
}

// Monsters strike, follow their path, heal, then head for a hero. A marked monster pauses less
// (100 against 400 in 1000) and searches mark + 2 cells instead of 5.
void MonsterTurn(Unit& u) {
  const int x = UnitCellX(u), y = UnitCellY(u);
  if (u.meleeLock == 0) {
    if (const int enemy = AdjacentEnemy(u, 1)) {
      MeleeAttack(UnitById(enemy), u);
      return;
    }
  }
  const int mark = static_cast<int>(RankMarkOf(u));
  if (u.pathSteps) {
    if (R(999) < (mark ? 100 : 400)) Pause(u, 1 + R(1));
    else FollowPath(u);
    return;
  }
  if (TryHeal(u)) return;
  int tx = x, ty = y;
  if (FindUnitsOfSide(kBattleFloor, &tx, &ty, mark ? mark + 2 : 5, 1)) {
    if (CanCast(u))
      if (Unit* target = OccupantOfSide(kBattleFloor, tx, ty, 1)) CastAt(u, *target);
    PlanPath(u, x, y, tx, ty);
    return;
  }
  Advance(u, 1);
}

// The battle marks a unit carries between steps; none survives a stage.
void ClearBattleMarks(Unit& u) {
  u.flags &= ~(FlagHit | kCastAnimMask | kStateMask);
  ClearPath(u);
  u.stagger = u.meleeLock = u.recovery = u.staggerAux = u.cooldown = u.stateTimer = 0;
}

void Heal(Unit& u) {
  u.hp = u.maxHp;
  u.mpCur = u.mpMax;
}

}  // namespace

// Returns 0 when placed, or 1 when no free cell lies within 2 of the clamped spot. FlagBattle is
// cleared first and set last, so a failed placement leaves the unit out of the battle.
int PlaceInBattle(Unit& u, int x, int y) {
  u.flags &= ~FlagBattle;
  x = std::clamp(x, 2, 35);
  y = std::clamp(y, 2, 23);
  if (!FindFreeCellNear(u, &x, &y, kBattleFloor, 2)) return 1;
  u.floor = kBattleFloor;
  u.cooldown = static_cast<uint8_t>(10 + R(6));
  u.x = static_cast<float>(x * kCellSize + 8);
  u.y = static_cast<float>(y * kCellSize + 8);
  const float turn = static_cast<float>(R(40) - 20) / 100.0f;
  u.heading = WrapHeading(IsHero(u) ? turn : turn + kPi);
  u.facing = static_cast<uint8_t>(FacingFromHeading(u.heading));
  u.homeX = static_cast<int8_t>(x);
  u.homeY = static_cast<int8_t>(y);
  u.goalX = u.goalY = 0;
  ClearPath(u);
  OccupyCell(u, false);
  SpawnEffectAtUnit(u, 0, 0, 0);
  u.flags |= FlagBattle;
  return 0;
}

void PlaceArmy() {
  GameState& s = State();
  RunState& run = Run();
  run.MonsterArmyForce = 0;
  Events().NamedSound("DATA\\sensin.ogg");
  int placedInRow[kGridHeight] = {};
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    Unit& u = s.UnitTable[id];
    if (!IsLivingMonster(u) || IsEggKind(u.kind)) continue;
    const int postFloor = (u.post >> 12) & 7;
    // A monster posted on floor 2 stands in row 20; unposted ones go to row 23.
    const int row = std::min(u.post ? postFloor + kFirstArmyRow : kReserveRow, kReserveRow);
    if (PlaceInBattle(u, ArmyColumn(placedInRow[row]++), row) == 0) run.MonsterArmyForce += UnitForce(u);
  }
  RecountDungeon();
}

// Heroes have levels and kinds up to five below the stage's tops, and an item of category 2 leaves
// a hero unequipped. A failed creation ends the army early.
void SpawnHeroArmy(int count, int topClass, int topLevel, int topItem) {
  RunState& run = Run();
  run.HeroArmyForce = 0;
  Events().NamedSound("DATA\\war_atk.ogg");
  for (int i = 0; i < count; ++i) {
    const int level = Between(std::max(1, topLevel - 5), topLevel);
    const int kind = Between(std::max(kFirstHeroKind, topClass - 5), topClass);
    const int id = CreateUnit(kind, 0, level);
    if (!id) break;
    Unit& hero = UnitById(id);
    const int item = 1 + R(topItem - 1);
    hero.equipment = static_cast<uint8_t>(ItemDefs[item].category == 2 ? 0 : item);
    // Rows 4..7 between columns 4 and 33 hold the largest army twice over.
    while (PlaceInBattle(hero, 4 + R(29), 4 + R(3)) != 0) {
    }
    run.HeroArmyForce += UnitForce(hero);
  }
  RecountDungeon();
}

// Units outside the battle only rest, and heroes do not even rest. Units in battle act on
// alternate ticks by id parity, unless their timers take the step. The shown floor is bound again
// afterwards.
int BattleStep() {
  GameState& s = State();
  const uint32_t tick = Run().SimTick;
  const uint32_t battleTick = ++Run().BattleTick;
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    Unit& u = s.UnitTable[id];
    if (!InUse(u)) continue;
    if (!(u.flags & FlagBattle)) {
      if (!IsHero(u)) RestStep(u, battleTick);
      continue;
    }
    BindCurrentFloor(u.floor);
    if (UnitTimersStep(u) || (id & 1) != (tick & 1)) continue;
    if (IsHero(u)) HeroTurn(u);
    else MonsterTurn(u);
  }
  BindCurrentFloor(s.ShownFloor);
  return 0;
}

// A monster joining late is placed from row 17 near the middle columns and adds its force; eggs
// never join.
void JoinBattle(Unit& u) {
  if (IsEggKind(u.kind)) return;
  if (PlaceInBattle(u, 9 + R(18), 17 + R(3)) == 0) Run().MonsterArmyForce += UnitForce(u);
}

// Heroes are always freed. With removeHeroesOnly set, monsters are left alone. Otherwise finish 0
// vacates their cells and finish 1 only drops the battle flag, and either way they leave their
// group, are healed and lose their battle marks.
void ClearBattle(int removeHeroesOnly, int finish) {
  GameState& s = State();
  for (int id = 1; id < kUnitSlots; ++id) {
    Unit& u = s.UnitTable[id];
    if (!InUse(u)) continue;
    if (IsHero(u)) {
      if (!IsOutside(u) || (u.flags & FlagBattle)) VacateCell(u);
      FreeUnit(u);
      continue;
    }
    if (removeHeroesOnly) continue;
    if (finish == 0) {
      if (!IsOutside(u)) VacateCell(u);
      LeaveGroup(u);
    } else {
      u.flags &= ~FlagBattle;
      LeaveGroup(u);
    }
    // The monsters come back from the field healed, the fallen too: a fallen
    // monster's revival countdown is cleared below and would never run again.
    Heal(u);
    ClearBattleMarks(u);
  }
  RecountDungeon();
}

void MarkArmyChanged(int side) { g_armyChanged |= static_cast<uint8_t>(1u << side); }
void ClearArmyChanged() { g_armyChanged = 0; }

// Recomputes only the sides flagged since the last call: bit 0 for monsters, bit 1 for heroes.
void UpdateArmyForces() {
  RunState& run = Run();
  if (g_armyChanged & 1) run.MonsterArmyForce = SideForce(0, 1);
  if (g_armyChanged & 2) run.HeroArmyForce = SideForce(1, 1);
  g_armyChanged = 0;
}

// Count, top class, top level and top item. Stage 5 gives 23, 24, 11 and 6; the count stops at 64
// from stage 19, the class at 41 from stage 22, and the item at 32 from stage 31.
StageArmy StageParameters(int stage) {
  return {std::min(64, 3 * stage + 8), std::min(41, stage + 19), 2 * stage + 1, std::min(32, stage + 1)};
}

// Difficulty is 1 below stage 30, then one more every ten stages, reaching 4 from stage 50.
int StageDifficulty(int stage) { return stage >= 50 ? 4 : stage >= 40 ? 3 : stage >= 30 ? 2 : 1; }

std::unique_ptr<BattleBackup> EnterBattleMode() {
  std::unique_ptr<BattleBackup> backup(new (std::nothrow) BattleBackup);
  // When the allocation fails, only the error flag changes and null is returned.
  if (!backup) {
    ErrorFlags |= kErrorOutOfMemory;
    return nullptr;
  }
  GameState& s = State();
  // Heroes are removed and monsters taken off the map before the backup is taken.
  ClearBattle(0, 0);
  backup->unitHighWater = s.UnitHighWater;
  backup->difficulty = Difficulty();
  std::memcpy(backup->cells, &CellAt(kBattleFloor, 0, 0), sizeof backup->cells);
  std::memcpy(backup->heights, s.Heightmaps[kBattleFloor], sizeof backup->heights);
  s.ShownFloor = kBattleFloor;
  BindCurrentFloor(kBattleFloor);
  SetBattleMode(true);
  Options.optionFlags = WithDifficulty(Options.optionFlags, StageDifficulty(1));
  return backup;
}

int StartBattleField() {
  ClearArmyChanged();
  Run().BattleStage = 1;
  ClearEffectsAndFlashes();
  return GenerateBattleField();
}

void BeginStage() {
  // Floor 0's cells are wiped before the walls are rebuilt and both armies are placed.
  std::memset(&CellAt(kBattleFloor, 0, 0), 0, sizeof(Cell) * kCellsPerFloor);
  RebuildWalls(kBattleFloor);
  PlaceArmy();
  const StageArmy army = StageParameters(Run().BattleStage);
  SpawnHeroArmy(army.count, army.topClass, army.topLevel, army.topItem);
}

bool StageOver() { return Run().MonsterArmyForce <= 0 || Run().HeroArmyForce <= 0; }

int NextStage() {
  RunState& run = Run();
  // Only the heroes go; the monsters are left as they are.
  ClearBattle(1, 0);
  ++run.BattleStage;
  Options.optionFlags = WithDifficulty(Options.optionFlags, StageDifficulty(run.BattleStage));
  ClearArmyChanged();
  ClearEffectsAndFlashes();
  return GenerateBattleField();
}

bool RecordBestStage() {
  uint32_t& best = State().Stats[StatBestStage];
  const int stage = Run().BattleStage;
  if (stage <= static_cast<int>(best)) return false;
  best = static_cast<uint32_t>(stage);
  return true;
}

void LeaveBattleMode(const BattleBackup& backup) {
  GameState& s = State();
  SetBattleMode(false);
  ClearBattle(0, 1);
  // Only heroes were created above the mark, and they are gone.
  s.UnitHighWater = backup.unitHighWater;
  Options.optionFlags = WithDifficulty(Options.optionFlags, backup.difficulty);
  std::memcpy(&CellAt(kBattleFloor, 0, 0), backup.cells, sizeof backup.cells);
  std::memcpy(s.Heightmaps[kBattleFloor], backup.heights, sizeof backup.heights);
  ClearEffectsAndFlashes();
  ClearArmyChanged();
  BindCurrentFloor(s.ShownFloor);
  RecountDungeon();
}
