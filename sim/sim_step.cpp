/*
 * Runs one simulation step. InstallSimulation routes the dungeon hooks (level-ups, sounds,
 * messages, unit effects) and spell strikes into the event layer, and installs BattleStep as the
 * battle step. SimStep then runs either that battle step or the dungeon's wave, unit, installation
 * and chronicle steps; in both modes it follows with effects and research. UnitsStep sends units
 * with no group, or outside, to RestStep; every other unit goes through UnitTimersStep and, on
 * alternate steps, a decision. The current floor is bound to each unit's floor before work on it,
 * and UnitsStep binds the shown floor again at the end.
 */
#include "sim/sim_step.h"

#include <algorithm>

#include "dungeon/chronicle.h"
#include "dungeon/dungeon_hooks.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/units.h"
#include "render/colour_tables.h"
#include "sim/battle.h"
#include "sim/combat.h"
#include "sim/decisions.h"
#include "sim/effects.h"
#include "sim/growth.h"
#include "sim/renown.h"
#include "sim/sim_common.h"
#include "sim/sim_events.h"
#include "sim/traps.h"
#include "sim/waves.h"

namespace {

// The battle scene's step. While it is null, SimStep in battle mode runs nothing of the battle
// itself and goes straight to effects and research.
int (*g_battleStep)() = nullptr;

// A spell projectile arrived: its blast by the caster's element, the impact
// sound, the damage and the explosion.
void SpellStrike(const EffectEntry& e) {
  // The shown flag only gates the sounds; damage and the explosion happen on any floor.
  const bool shown = e.floor == State().ShownFloor;
  const Unit* caster = e.owner ? &UnitById(e.owner) : nullptr;
  // A caster that is gone (owner 0, or a slot no longer in use) gives only the plain impact sound,
  // with no damage and no explosion.
  if (!caster || !InUse(*caster)) {
    if (shown) Events().Sound(15);
    return;
  }
  const int bonus = IsHero(*caster) ? MagicBonus(*caster) : 0;
  // Grade counts the magic sources, 0 to 2. A non-hero has no bonus, so only magic > 0 can raise
  // it. For example, a hero with a bonus and magic > 0 has grade 2, which gives half = 6*2+8 = 20
  // and cell = base + 12.
  const int grade = (bonus > 0 ? 1 : 0) + (caster->magic > 0 ? 1 : 0);
  int sound = 75, half = 8, cell = 160;
  const int abilities = KindOf(*caster).abilities;
  // Grade 0 keeps the defaults: sound 75, half 8, cell 160.
  if (grade == 0) {
  } else if (IsHero(*caster)) {
    const int special = EquipmentSpecial(*caster);
    half = 6 * grade + 8;
    const int base = special == 1 ? 196 : special == 2 ? 232 : 160;
    sound = special == 1 ? 76 : special == 2 ? 77 : 75;
    cell = base + 12 * (grade - 1);
  } else if (abilities & AbilityFireMagic) {
    // k is 1 for ordinary fire casters, 2 for KindDragon and 3 for the two other dragons. A
    // KindDragon therefore gets half 20 and cell 208.
    const int k = caster->kind == KindDragon ? 2 : (caster->kind == KindVasterDragon || caster->kind == KindVitalDragon) ? 3 : 1;
    half = 6 * k + 8;
    cell = 12 * k + 184;
    sound = 76;
  } else if (abilities & AbilityIceMagic) {
    half = 20;
    cell = 244;
    sound = 77;
  }
  if (shown) Events().Sound(sound);
  // The blast is centred 64 px right of and below the effect's position; the explosion effect sits
  // 60 px below it, on the effect's floor.
  MagicImpact(UnitById(e.owner), e.x + 64, e.y + 64, half, e.floor);
  SpawnEffect(static_cast<float>(e.x + 64), static_cast<float>(e.y + 60), cell, 0, 12, e.floor);
}

// Adapters from the dungeon hook signatures to the level-up routine and the event layer.
void SimLevelUp(Unit& u, int times) { LevelUp(u, times); }
void SimNamedSound(const char* path) { Events().NamedSound(path); }
void SimSound(int slot) { Events().Sound(slot); }
void SimMessage(int entry, int value) { Events().Message(entry, MessageArgs().Int(value)); }
void SimUnitEffect(const Unit& u, int cell, int drawMode, int offset) { SpawnEffectAtUnit(u, cell, drawMode, offset); }

}  // namespace

void InstallSimulation() {
  // The angle tables are built here, before any step can use them. This call also replaces the
  // battle step with BattleStep, so any other SetBattleStep must come after it.
  BuildAngleTables();
  DungeonHooks& hooks = Hooks();
  hooks.levelUp = SimLevelUp;
  hooks.namedSound = SimNamedSound;
  hooks.soundEffect = SimSound;
  hooks.message = SimMessage;
  hooks.unitEffect = SimUnitEffect;
  SetEffectStrikeHandler(SpellStrike);
  SetBattleStep(BattleStep);
}

void SetBattleStep(int (*battleStep)()) { g_battleStep = battleStep; }

int UnitTimersStep(Unit& u) {
  const uint32_t tick = Run().SimTick;
  if (u.attackPose > 0) {
    u.flags &= ~FlagHit;
    --u.attackPose;
  }
  // The cast-animation counter packed in the flags counts down only on odd ticks, so it lasts
  // twice as many steps as its value.
  const uint32_t cast = (u.flags & kCastAnimMask) >> kCastAnimShift;
  if (cast > 0 && (tick & 1)) u.flags = (u.flags & ~kCastAnimMask) | ((cast - 1) << kCastAnimShift);
  if (u.stagger > 0 && --u.stagger == 0) u.staggerAux = 0;
  // A fallen unit is removed once its stagger has run out.
  if (u.stagger == 0 && u.hp <= 0) {
    // The removal ends this unit's step; none of its other timers tick.
    UnitDeath(u);
    return 1;
  }
  for (uint8_t& immunity : u.trapImmunity)
    if (immunity > 0) --immunity;
  if (u.recovery > 0) {
    u.flags &= ~kAttackKindMask;
    --u.recovery;
  }
  if (u.meleeLock > 0) --u.meleeLock;
  if (u.hp > 0) {
    const bool hero = IsHero(u);
    if (u.hp < u.maxHp) {
      const int m = hero ? 0 : u.monster.bonusRegenHp;
      // The period is in steps and is never under 30. A hero regains 1 HP every 150 steps
      // ((50-0)*3); a monster with bonusRegenHp 10 regains 1 every 120. Adding the id spreads
      // units over different ticks.
      const int period = std::max(30, (50 - m) * 3);
      if ((u.id + tick) % static_cast<uint32_t>(period) == 0) ++u.hp;
    }
    if (u.mpCur < u.mpMax) {
      const int m = hero ? 0 : u.monster.bonusRegenMp;
      // MP follows the same scheme: a hero regains 1 every (60*4) = 240 steps.
      const int period = std::max(30, (60 - m) * 4);
      if ((u.id + tick) % static_cast<uint32_t>(period) == 0) ++u.mpCur;
    }
    if (u.stateTimer > 0) {
      // When the state timer runs out, the whole state mask is cleared. Burning costs 1 HP on
      // every 6th step, never below 1 HP, and staggers for 3 steps. Frozen keeps cooldown at 1 or
      // more, so the unit stays busy.
      if (--u.stateTimer == 0) {
        u.flags &= ~kStateMask;
      } else if ((u.flags & StateBurning) && u.stateTimer % 6 == 0) {
        if (u.hp > 1) --u.hp;
        u.stagger = 3;
        u.curSpeed = 0.0f;
      } else if (u.flags & StateFrozen) {
        if (u.cooldown < 1) u.cooldown = 1;
        u.curSpeed = 0.0f;
      }
    }
  }
  // A positive cooldown, or any stagger left, reports the unit busy, so UnitsStep skips its
  // decision.
  if (u.cooldown > 0) {
    --u.cooldown;
    return 1;
  }
  return u.stagger > 0 ? 1 : 0;
}

void RestStep(Unit& u, uint32_t t) {
  if (IsHero(u)) return;
  MonsterPart& m = u.monster;
  if (u.hp <= 0) {
    // A fallen monster's revival count drops only on every (RankOf + 6)th step. Each drop is
    // R(bonusRevive)+1, at most 8. A count already at 0 returns here.
    if (u.cooldown == 0 || t % static_cast<uint32_t>(RankOf(u) + 6) != 0) return;
    u.cooldown = static_cast<uint8_t>(std::max(0, u.cooldown - std::min(8, R(m.bonusRevive) + 1)));
    // Revival needs Essence at the moment the count reaches 0. It costs 1 Essence and restores a
    // tenth of max HP, at least 1.
    if (u.cooldown == 0 && State().Essence > 0) {
      AddEssence(-1);
      u.hp = static_cast<int16_t>(std::max(1, u.maxHp / 10));
    }
    return;
  }
  // Living monsters are visited once every 30 steps, offset by id.
  if ((t + u.id) % 30 != 0) return;
  // Healing comes first. A monster joins a battle or returns to its post only on a visit where HP
  // and MP are both full.
  if (u.hp < u.maxHp || u.mpCur < u.mpMax) {
    u.hp = static_cast<int16_t>(std::min<int>(u.maxHp, u.hp + R(m.bonusRegenHp) + 1));
    u.mpCur = static_cast<uint8_t>(std::min<int>(u.mpMax, u.mpCur + R(m.bonusRegenMp) + 1));
    return;
  }
  if (InBattleMode()) {
    JoinBattle(u);
    return;
  }
  if (u.post == 0) return;
  // The post packs cell x in bits 0–5, cell y in bits 6–11 and the floor in bits 12–14. For
  // example, post 0x1045 is cell (5,1) on floor 1. The unit is placed 8 px into that cell.
  const int px = (u.post & 0x3F) * kCellSize + 8, py = ((u.post >> 6) & 0x3F) * kCellSize + 8;
  const int floor = (u.post >> 12) & 7;
  if (floor >= kFloorCount) return;
  // DeployMonster works on the current floor, so the post's floor is bound first. UnitsStep binds
  // the shown floor again after its loop.
  BindCurrentFloor(floor);
  int message = 0;
  DeployMonster(u, static_cast<float>(px), static_cast<float>(py), floor, PostKeep, &message);
}

int UnitsStep() {
  GameState& s = State();
  const uint32_t tick = Run().SimTick;
  BeginDecisions();
  // Slot 0 is never a unit, and the walk stops at the high-water mark.
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    Unit& u = s.UnitTable[id];
    if (!InUse(u)) continue;
    if (!u.group || IsOutside(u)) {
      if (!IsHero(u)) RestStep(u, tick);
      continue;
    }
    BindCurrentFloor(u.floor);
    if (UnitTimersStep(u)) continue;
    // Only units whose id parity matches the tick's parity decide, so each unit decides every
    // other step. A negative decision quits at once, leaving this unit's floor bound.
    if ((id & 1) == (tick & 1) && UnitDecision(u) < 0) return -1;
  }
  BindCurrentFloor(s.ShownFloor);
  return 0;
}

void InstallationsStep() {
  GameState& s = State();
  // An even tick visits slots 1, 3, 5…; an odd tick visits 2, 4, 6…. Each installation is
  // therefore visited every other step, and slot 0 never.
  for (int i = static_cast<int>(Run().SimTick & 1) + 1; i < kInstallationSlots; i += 2) {
    Installation& inst = s.Installations[i];
    if (inst.type == InstallationFree) continue;
    const bool box = inst.type == InstallationBox;
    // Each visit adds the definition's build speed. When the sum reaches kBuildFinished, the funds
    // and essence cost is charged once, and a box adds its worth to TreasureWorth.
    if (inst.progress < kBuildFinished) {
      const int speed = box ? ItemDefs[inst.content].buildSpeed : TrapDefs[inst.content].buildSpeed;
      const int progress = inst.progress + speed;
      if (progress < kBuildFinished) {
        inst.progress = static_cast<uint16_t>(progress);
        continue;
      }
      const int funds = box ? ItemDefs[inst.content].costFunds : TrapDefs[inst.content].costFunds;
      const int essence = box ? ItemDefs[inst.content].costEssence : TrapDefs[inst.content].costEssence;
      if (s.Funds >= funds && s.Essence >= essence) {
        AddFunds(-funds);
        AddEssence(-essence);
        inst.progress = kBuildFinished;
        if (box) s.TreasureWorth = static_cast<uint16_t>(s.TreasureWorth + ItemDefs[inst.content].worth);
      } else {
        // When the cost cannot be paid, nothing is charged and progress is set to 9990 rather than
        // finished.
        inst.progress = 9990;
      }
      continue;
    }
    // Only finished traps act; a finished box does nothing further.
    if (!box) TrapStep(inst);
  }
}

int SimStep() {
  GameState& s = State();
  // The tick is incremented first, so the first step ever sees tick 1.
  const uint32_t t = ++Run().SimTick;
  const bool battle = InBattleMode();
  if (battle) {
    if (g_battleStep && g_battleStep() < 0) return -1;
  } else {
    // Outside battle, Essence trickles back by 1 every 150 steps while it is below 10.
    if (s.Essence < 10 && t % 150 == 0) AddEssence(1);
    if (WaveStep() < 0 || UnitsStep() < 0) return -1;
    InstallationsStep();
    ChronicleStep();
  }
  // Spells land and effects age once a step, whoever drives the step; a kill by
  // a spell is counted for research and can end the game in this same step.
  UpdateEffects(0);
  if (CheckResearch() < 0) return -1;
  // In battle mode the rank check and game completion wait for the dungeon's own steps.
  if (battle) return 0;
  if (s.ProgressFlags & ProgressRenownChanged) {
    s.ProgressFlags &= ~ProgressRenownChanged;
    if (RankUpdate() < 0) return -1;
  }
  if (s.BossFlags & BossCompletion) {
    // A failed sequence quits with BossCompletion still raised. Only a successful one clears the
    // flag, sets the completed bit and saves.
    if (Events().CompletionSequence() < 0) return -1;
    s.BossFlags &= ~BossCompletion;
    s.CompletedBits |= kCompletedBit;
    Events().SaveGame();
    return 1;
  }
  return 0;
}
