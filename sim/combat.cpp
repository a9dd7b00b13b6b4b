/*
 * Resolves fights between units: melee blows, spell casts and blast damage, burning and freezing,
 * healing, blessing and the cleanup of a fallen unit. MeleeAttack, BlastDamage and MagicImpact
 * work out an amount and hand it to ApplyDamage. ApplyDamage lowers hit points and then settles a
 * kill through ProcessKill, knocks the victim back, rolls the attacker's special and raises the
 * floating damage number. AddExploits and AddSatisfaction move each hero's scores and its group's
 * running sums by the same amounts. Most sounds go through SoundOnFloor, so fights on a floor that
 * is not shown stay silent.
 */
#include "sim/combat.h"

#include <algorithm>
#include <cstdio>

#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "render/colour_tables.h"
#include "render/geometry.h"
#include "sim/battle.h"
#include "sim/effects.h"
#include "sim/growth.h"
#include "sim/path.h"
#include "sim/renown.h"
#include "sim/sim_common.h"
#include "sim/sim_events.h"

namespace {

// Steps a damage number stays up (rising a pixel a step).
constexpr int kDamageNumberSteps = 16;

void SoundOnFloor(int slot, int floor) {
  if (OnShownFloor(floor)) Events().Sound(slot);
}

void NamedOnFloor(const char* path, int floor) {
  if (OnShownFloor(floor)) Events().NamedSound(path);
}

// Lowers a stat by the weakening skills' amount, keeping at least `floor`.
void Weaken(uint16_t& stat, int amount, int floor) {
  // The subtraction is done in int so an amount larger than the stat cannot wrap the unsigned
  // value: stat 3, amount 5, floor 1 gives max(1, -2) = 1.
  stat = static_cast<uint16_t>(std::max(floor, static_cast<int>(stat) - amount));
}

// Heroes cry by sex, with sex 3 using slot 72 and the others 70 + sex. Monsters with rank mark 1
// or 2 get their own cry, played even when their floor is not shown.
void DeathCry(const Unit& v) {
  if (IsHero(v)) {
    const int sex = static_cast<int>(SexOf(v));
    SoundOnFloor(sex == 3 ? 72 : 70 + sex, v.floor);
    return;
  }
  switch (RankMarkOf(v)) {
    case 1: Events().Sound(74); break;
    case 2: Events().Sound(73); break;
    default: SoundOnFloor(69, v.floor); break;
  }
}

// The amount rises over the victim, one plain cell a digit: the effect sheet's
// marks 280 + digit for a monster hit, 290 + digit for a hero hit. Moving
// entries drawn as one plain cell keep their picture while they climb.
void SpawnDamageNumber(const Unit& victim, int amount) {
  // Twelve chars hold any int's digits, sign and terminator; count is the number of characters
  // written.
  char digits[12];
  const int count = std::snprintf(digits, sizeof digits, "%d", amount);
  const int base = IsHero(victim) ? 290 : 280;
  const int lift = TerrainLift(victim.floor, static_cast<int>(victim.x), static_cast<int>(victim.y));
  const float y = victim.y - static_cast<float>(lift) - 20.0f;
  for (int i = 0; i < count; ++i) {
    // Digits sit 10 px apart, centred on the victim: a three-digit amount puts them at -10, 0 and
    // +10.
    const float x = victim.x + static_cast<float>(10 * i - 5 * (count - 1));
    const int n = SpawnEffect(x, y, base + digits[i] - '0', 0, kDamageNumberSteps, victim.floor);
    // A full effects list gives a negative index, and the remaining digits are dropped.
    if (n < 0) return;
    EffectEntry& e = State().EffectList[n];
    e.targetX = e.startX;
    // A target 100 px straight above the start with speed 1 makes each digit climb for its short
    // life.
    e.targetY = static_cast<int16_t>(e.startY - 100);
    e.speed = 1;
    e.effectFlags = EffectMoving | EffectPlainProjectile;
  }
}

// In battle mode a fall on either side marks that army for UpdateArmyForces. A null killer, which
// ApplyDamage passes for an attacker that does not count, still goes through the rewards call but
// gains no experience.
void ProcessKill(Unit* killer, Unit& victim) {
  if (InBattleMode()) MarkArmyChanged(SideOf(victim));
  KillRewards(killer, victim);
  if (killer) GainExperience(*killer, victim);
}

// Heavy victims are never moved. A heavy attacker pushes 16 px, others 12, along the attacker's
// heading. The push is skipped off the current floor or when MoveTest rejects the spot. The cell
// is vacated before the move and occupied after it, so occupancy follows the unit.
void Knockback(const Unit& attacker, Unit& victim) {
  if (victim.flags & FlagHeavy) return;
  const float d = (attacker.flags & FlagHeavy) ? 16.0f : 12.0f;
  const int a = static_cast<int>(attacker.heading * 100.0f);
  const float nx = victim.x + SinTable[a] * d, ny = victim.y + CosTable[a] * d;
  if (victim.floor != State().CurrentFloor || MoveTest(victim, nx, ny) != 0) return;
  VacateCell(victim);
  victim.x = nx;
  victim.y = ny;
  OccupyCell(victim, true);
}

// Picks one special s, starting with a hero's equipment special. Otherwise spells pick fire or
// ice, with a draw below 50 in R(99) deciding when the kind has both. Blows may pick a death
// strike, which costs one MP. s 1 burns, 2 freezes and 3 may kill outright.
void SpecialEffect(Unit& attacker, Unit& victim, int magical) {
  const int abilities = KindOf(attacker).abilities;
  const bool fire = abilities & AbilityFireMagic, ice = abilities & AbilityIceMagic;
  const bool equipped = IsHero(attacker) && attacker.equipment != 0;
  // Nothing can come of the blow when the attacker has no equipment and none of the three
  // abilities.
  if (!equipped && !fire && !ice && !(abilities & AbilityDeathStrike)) return;
  if (victim.hp <= 0) return;
  int s = EquipmentSpecial(attacker);
  if (s == 0) {
    if (magical) {
      if (fire && ice) s = R(99) < 50 ? 2 : 1;
      else if (fire) s = 1;
      else if (ice) s = 2;
    } else if ((abilities & AbilityDeathStrike) && attacker.mpCur > 0) {
      s = 3;
      --attacker.mpCur;
    }
  }
  switch (s) {
    case 1:
      // Spells always burn, at level 2, while blows burn at level 1 with a draw below 85 in R(99).
      // The vital dragon burns at 3, which BurnUnit treats like 2.
      if (magical || R(99) < 85) {
        BurnUnit(victim, attacker.kind == KindVitalDragon ? 3 : (magical ? 2 : 1));
        if (!magical) SoundOnFloor(76, victim.floor);
      }
      break;
    case 2:
      // A frozen victim is not frozen again, so repeat hits do not renew its timer.
      if ((magical || R(99) < 35) && !(victim.flags & StateFrozen)) {
        FreezeUnit(victim, magical, 0);
        SpawnEffectAtUnit(victim, 232, 0, 0);
        if (!magical) SoundOnFloor(77, victim.floor);
      }
      break;
    case 3:
      if (R(99) < 25) {
        // Skill bit 10 guards against the instant kill. ApplyDamage has already passed its own
        // death check when it calls here, so the kill is settled here, and ApplyDamage's return
        // then reports the victim down.
        if (!(victim.skills & (1u << 10))) {
          victim.hp = 0;
          ProcessKill(&attacker, victim);
          if (!magical) NamedOnFloor("DATA\\death.ogg", victim.floor);
        } else if (!InBattleMode()) {
          NamedOnFloor("DATA\\mg_def.ogg", victim.floor);
        }
        SpawnEffectAtUnit(victim, 268, 1, 0);
      }
      break;
    default:
      break;
  }
}

}  // namespace

void FaceToward(Unit& u, const Unit& target) {
  u.heading = HeadingTo(static_cast<int>(u.x), static_cast<int>(u.y), static_cast<int>(target.x),
                        static_cast<int>(target.y));
  u.facing = static_cast<uint8_t>(FacingFromHeading(u.heading));
}

int EquipmentSpecial(const Unit& u) { return IsHero(u) ? ItemDefs[u.equipment].special : 0; }

// side is the side searched for, not the caller's. The count bits skip empty cells, both occupant
// slots are read, and any nonzero hp counts as living.
int AdjacentEnemy(const Unit& u, int side) {
  const int cx = UnitCellX(u), cy = UnitCellY(u);
  const int floor = State().CurrentFloor;
  for (int i = 0; i < 8; ++i) {
    // The & 7 wraps the eight directions, so the faced cell is tried first.
    const int d = (u.facing + i) & 7;
    const int x = cx + DirX[d], y = cy + DirY[d];
    if (!InsideGrid(x, y)) continue;
    const Cell& c = CellAt(floor, x, y);
    if ((c.bits & kCellCountMask) == 0) continue;
    for (uint16_t id : {c.occupantA, c.occupantB}) {
      if (!id) continue;
      const Unit& o = UnitById(id);
      if (SideOf(o) == side && o.hp != 0) return id;
    }
  }
  return 0;
}

// A call while cooldown is positive only counts it down, so cooldown 8, left alone, gives one blow
// in nine calls. l is the blow's attack and h its hit rate.
void MeleeAttack(Unit& target, Unit& attacker) {
  if (target.hp <= 0) return;
  if (attacker.cooldown > 0) {
    --attacker.cooldown;
    return;
  }
  FaceToward(attacker, target);
  attacker.curSpeed = 0.0f;
  attacker.cooldown = 8;
  attacker.meleeLock = 8;
  // A facing within two steps of the target's counts as a blow from behind. Hit rate doubles and
  // attack rises by half, so 20 becomes 30, and none of the skills below apply.
  const bool back = std::abs(attacker.facing - target.facing) <= 2;
  int l = std::max(0, attacker.attack + AttackBonus(attacker));
  int h = attacker.hitRate;
  if (back) {
    h *= 2;
    l += l / 2;
  } else {
    // Higher ground adds a third to the hit rate: 60 becomes 80.
    if (Elevation(static_cast<int>(attacker.x), static_cast<int>(attacker.y)) >
        Elevation(static_cast<int>(target.x), static_cast<int>(target.y)))
      h += h / 3;
    // Skills work only for monsters; a hero's skill bits are treated as 0.
    const uint16_t skills = IsHero(attacker) ? 0 : attacker.skills;
    // Each skill that fires on this blow is heard.
    if ((skills & (1u << 2)) && target.hp >= 2 && attacker.hp < attacker.maxHp && R(99) < 20) {
      const int d = 2 + R(3);
      attacker.hp = static_cast<int16_t>(std::min<int>(attacker.maxHp, attacker.hp + d));
      target.hp = static_cast<int16_t>(std::max(1, target.hp - d));
      SoundOnFloor(24, attacker.floor);
    }
    // Bit 3 drains magic points the same way, never leaving the target below 0.
    if ((skills & (1u << 3)) && target.mpCur > 0 && attacker.mpCur < attacker.mpMax && R(99) < 20) {
      const int d = 2 + R(2);
      attacker.mpCur = static_cast<uint8_t>(std::min<int>(attacker.mpMax, attacker.mpCur + d));
      target.mpCur = static_cast<uint8_t>(std::max(0, target.mpCur - d));
      SoundOnFloor(24, attacker.floor);
    }
    // Bits 4 to 7 lower attack, magic, defence and spirit by 1 up to a quarter plus one. Defence
    // and spirit lose one extra, and attack never drops below 1.
    if ((skills & (1u << 4)) && target.attack >= 2 && R(99) < 20) {
      Weaken(target.attack, Between(1, target.attack / 4 + 1), 1);
      SoundOnFloor(79, attacker.floor);
    }
    if ((skills & (1u << 6)) && target.defence >= 1 && R(99) < 22) {
      Weaken(target.defence, Between(1, target.defence / 4 + 1) + 1, 0);
      SoundOnFloor(79, attacker.floor);
    }
    if ((skills & (1u << 5)) && target.magic >= 1 && R(99) < 20) {
      Weaken(target.magic, Between(1, target.magic / 4 + 1), 0);
      SoundOnFloor(79, attacker.floor);
    }
    if ((skills & (1u << 7)) && target.spirit >= 1 && R(99) < 22) {
      Weaken(target.spirit, Between(1, target.spirit / 4 + 1) + 1, 0);
      SoundOnFloor(79, attacker.floor);
    }
    // Bit 1 is a critical blow that doubles both attack and hit rate.
    if ((skills & (1u << 1)) && R(99) < 18) {
      l *= 2;
      h *= 2;
      SoundOnFloor(80, attacker.floor);
    }
  }
  // The hit roll: with hit rate 60, k is 30 and the blow lands when R(99) is below 30 plus R(29).
  // A higher rate raises both the base and the random bonus.
  const int k = h / 2;
  const int first = R(k - 1);
  const bool hit = R(99) < k + first;
  if (!hit) {
    SoundOnFloor(39 + R(2), attacker.floor);
  } else {
    attacker.flags |= FlagHit;
    // w is half the effective defence. With l 30 and defence 10, w is 5 and damage is 10 + R(20) -
    // 5 - R(4). A blow that hits never does less than 1, or 5 from behind.
    const int w = std::max(0, target.defence + DefenceBonus(target)) / 2;
    int damage = l / 3 + R(l - l / 3) - w - R(w - 1);
    if (damage <= 0) damage = back ? 5 : 1;
    // The target is held 3 from behind and 2 otherwise.
    target.cooldown = target.stagger = back ? 3 : 2;
    ApplyDamage(&attacker, target, damage, 0);
  }
  attacker.attackPose = 5;
  if (attacker.recovery < 8) attacker.recovery = 8;
  // The path is cleared so the attacker strikes where it stands.
  ClearPath(attacker);
  // Bit 0 is the double attack: cooldown, melee lock and recovery drop to 1, so the next blow
  // comes almost at once.
  if (!IsHero(attacker) && (attacker.skills & 1u) && R(99) < 20) {
    NamedOnFloor("DATA\\2atk.ogg", attacker.floor);
    attacker.cooldown = attacker.meleeLock = 1;
    attacker.recovery = 1;
  }
}

// Needs a living target, no recovery and at least one MP, which is spent before the projectile.
// The fifth argument grows with reach: reach 3 gives (48 + 32) / 10 = 8. Always returns 0.
int CastAt(Unit& caster, Unit& target) {
  if (target.hp <= 0 || caster.recovery > 0 || caster.mpCur == 0) return 0;
  --caster.mpCur;
  FaceToward(caster, target);
  SpawnProjectile(caster, target.x, target.y, 10, (caster.reach * 16 + 32) / 10, IsHero(caster) ? 56 : 52);
  // SpawnProjectile has put the caster into its casting pose (also when the
  // effects list was full); only the cast animation is set here.
  caster.flags = (caster.flags & ~(kCastAnimMask | kAttackKindMask)) | (3u << kCastAnimShift) |
                 (2u << kAttackKindShift);
  if (IsHero(caster)) AddExploits(caster, 4);
  return 0;
}

// An amount of zero or below does nothing; an already fallen victim returns 1 untouched.
int ApplyDamage(Unit* attacker, Unit& victim, int amount, int magical) {
  if (amount <= 0) return 0;
  if (victim.hp <= 0) return 1;
  if (attacker) {
    // An attacker counts only when flagged for battle in battle mode, or when it is in a group
    // otherwise. One that does not count is treated as null, which withholds kill experience,
    // exploits, knockback, the slash and the special.
    const bool counts = InBattleMode() ? (attacker->flags & FlagBattle) != 0 : attacker->group != 0;
    if (!counts) attacker = nullptr;
  }
  if (magical) {
    // Spirit resists spells: with effective spirit 10 the amount drops by 5 to 10, and a fully
    // resisted spell leaves the victim untouched.
    const int e = std::max(0, SpiritBonus(victim) + victim.spirit);
    amount -= Between(e / 2, e);
    if (amount <= 0) return 0;
  }
  // A hero striking a victim whose rank plus grade reaches its own gains 1000 / (30 - 5 * grade)
  // exploits: 33 at grade 0, 40 at grade 1 and 50 at grade 2.
  if (attacker && IsHero(*attacker) && RankOf(victim) + Grade(victim) >= RankOf(*attacker))
    AddExploits(*attacker, 1000 / (30 - 5 * Grade(victim)));
  // The result is kept within the int16 range, and lastDamage keeps at most 255.
  victim.hp = static_cast<int16_t>(std::max(-32768, victim.hp - amount));
  victim.lastDamage = static_cast<uint8_t>(std::min(amount, 255));
  victim.stagger = 4;
  if (victim.hp <= 0) {
    // Negative hit points are reset to 0 before the kill is settled and the cry plays.
    victim.hp = 0;
    ProcessKill(attacker, victim);
    DeathCry(victim);
  }
  victim.curSpeed = 0.0f;
  ClearPath(victim);
  if (attacker) {
    if (!magical) {
      SpawnSlash(*attacker, attacker->x, attacker->y);
      Knockback(*attacker, victim);
    }
    SpecialEffect(*attacker, victim, magical);
  }
  SpawnDamageNumber(victim, amount);
  // hp is read again because SpecialEffect's death strike can fell the victim after the check
  // above.
  return victim.hp <= 0 ? 1 : 0;
}

// side is the side spared. A living unit of another side on the floor is hit when it lies in the
// square reaching half + 8 px from the centre: half 16 at cx 100 takes x from 76 up to, but not
// including, 124. Each hit is magical, so spirit lowers it.
void BlastDamage(Unit* caster, int cx, int cy, int half, int amount, int side, int floor) {
  const uint32_t high = State().UnitHighWater;
  // Ids start at 1 and stop at the high-water mark or the slot count, whichever comes first.
  for (uint32_t id = 1; id < high && id < kUnitSlots; ++id) {
    Unit& u = UnitById(static_cast<int>(id));
    if (!InUse(u) || SideOf(u) == side || u.hp <= 0 || u.floor != floor) continue;
    if (u.x >= cx - half - 8 && u.x < cx + half + 8 && u.y >= cy - half - 8 && u.y < cy + half + 8)
      ApplyDamage(caster, u, amount, 1);
  }
}

void MagicImpact(Unit& caster, int cx, int cy, int half, int floor) {
  // Only heroes add the magic bonus. With magic 10 the blast deals 10 + R(6).
  const int bonus = IsHero(caster) ? MagicBonus(caster) : 0;
  const int m = std::max(0, caster.magic + bonus);
  BlastDamage(&caster, cx, cy, half, m + R(m / 2 + 1), SideOf(caster), floor);
}

void BurnUnit(Unit& u, int level) {
  // Monsters with skill bit 8 do not burn. Burning replaces any other state, freezing included.
  if (!IsHero(u) && (u.skills & (1u << 8))) return;
  u.flags = (u.flags & ~kStateMask) | StateBurning;
  static constexpr int kCells[3] = {312, 324, 336};
  // Levels above 2 count as 2. The timer is 24 + R(6), 42 or 54 by grade.
  const int grade = std::min(level, 2);
  u.stateTimer = static_cast<uint8_t>(grade == 0 ? R(6) + 24 : grade == 1 ? 42 : 54);
  SpawnEffectAtUnit(u, kCells[grade], 0, 0);
}

void FreezeUnit(Unit& u, int level, int refresh) {
  // Skill bit 9 guards monsters against freezing. With refresh on an already frozen unit, the ice
  // effect is not spawned again but the timer is still reset.
  if (!IsHero(u) && (u.skills & (1u << 9))) return;
  if (!((u.flags & StateFrozen) && refresh)) SpawnEffectAtUnit(u, 360, 0, 0);
  u.flags = (u.flags & ~kStateMask) | StateFrozen;
  u.stateTimer = static_cast<uint8_t>(level <= 0 ? R(6) + 36 : level == 1 ? 54 : 66);
}

int TryHeal(Unit& healer) {
  // The healer must carry the healer flag and be idle, alive, in a group and with MP.
  if (!(healer.flags & FlagHealer) || healer.recovery || healer.cooldown || healer.hp <= 0 ||
      healer.mpCur == 0 || !healer.group)
    return 0;
  const Group& g = GroupById(healer.group);
  // Members are tried in slot order, the healer included. The first on the same floor below half
  // its maximum gets 5 + R(spirit), capped at the maximum. Only one member is healed a call, for
  // one MP.
  for (int slot = 0; slot < kGroupMembers; ++slot) {
    if (!g.members[slot]) continue;
    Unit& m = UnitById(g.members[slot]);
    if (!InUse(m) || m.hp <= 0 || m.floor != healer.floor || m.hp >= m.maxHp / 2) continue;
    m.hp = static_cast<int16_t>(std::min<int>(m.maxHp, m.hp + 5 + R(healer.spirit)));
    const int lift = TerrainLift(m.floor, static_cast<int>(m.x), static_cast<int>(m.y));
    SpawnEffect(m.x, m.y - static_cast<float>(lift) - 8.0f, 396, 0, 12, m.floor);
    SoundOnFloor(24, m.floor);
    --healer.mpCur;
    // A self-heal earns the healer its 5 exploits once, not twice.
    if (&m != &healer) AddExploits(m, 5);
    AddExploits(healer, 5);
    AddSatisfaction(m, 2, 0);
    return 1;
  }
  return 0;
}

int TryBless(Unit& blesser) {
  if (!blesser.group) return 0;
  const Group& g = GroupById(blesser.group);
  const int count = GroupCount(g);
  // A lone blesser has no one to bless.
  if (count < 2) return 0;
  Unit* chosen = nullptr;
  for (int slot = 0; slot < kGroupMembers && !chosen; ++slot) {
    if (!g.members[slot] || g.members[slot] == blesser.id) continue;
    Unit& m = UnitById(g.members[slot]);
    if (!InUse(m) || m.hp <= 0 || m.floor != blesser.floor) continue;
    // Each other eligible member is taken when R(99) is below 90 - 10 × count, which is 70 in a
    // group of two. Later slots are tried only after earlier ones fail, and no one may be chosen.
    if (R(99) < 90 - 10 * count) chosen = &m;
  }
  if (!chosen) return 0;
  // The gain is 2 + R(level / 3 + 1), at most 7.
  const int e = std::min(7, 2 + R(blesser.level / 3 + 1));
  uint16_t* stat = nullptr;
  switch (R(3)) {
    case 0: stat = &chosen->attack; break;
    case 1: stat = &chosen->defence; break;
    // A member with no magic is not given any, and then no MP is spent.
    case 2: stat = chosen->magic ? &chosen->magic : nullptr; break;
    default: stat = &chosen->spirit; break;
  }
  if (!stat) return 0;
  SpawnEffectAtUnit(*chosen, 396, 2, -8);
  SoundOnFloor(26, chosen->floor);
  *stat = static_cast<uint16_t>(std::clamp(*stat + e, 1, 32767));
  --blesser.mpCur;
  blesser.cooldown = 16;
  // The chosen member is held for at least 8 after the blessing.
  if (chosen->cooldown < 8) chosen->cooldown = 8;
  AddExploits(blesser, 5);
  AddExploits(*chosen, 5);
  AddSatisfaction(*chosen, 2, 0);
  return 1;
}

void UnitDeath(Unit& u) {
  // Heroes are freed. Monsters stay allocated but leave their group, lose their combat state flags
  // and half their experience, and get cooldown 255. RecountDungeon follows either way.
  if (IsHero(u)) {
    VacateCell(u);
    FreeUnit(u);
  } else {
    SpawnEffectAtUnit(u, 408, 0, -8);
    VacateCell(u);
    LeaveGroup(u);
    u.flags &= ~(FlagHit | kAttackKindMask | kCastAnimMask | kStateMask | FlagBattle);
    u.exp = static_cast<uint16_t>(u.exp / 2);
    u.attackPose = u.stagger = u.staggerAux = u.meleeLock = u.recovery = u.stateTimer = 0;
    u.trapImmunity[0] = u.trapImmunity[1] = u.trapImmunity[2] = 0;
    u.cooldown = 255;
    ClearPath(u);
  }
  RecountDungeon();
}

void AddExploits(Unit& u, int n) {
  // Exploits stop at 1000. An addition that would pass the cap adds only 1, so 998 + 5 gives 999.
  // The group sum gets the same n, so it stays the sum of its members.
  if (!IsHero(u) || u.hero.exploits >= 1000) return;
  if (u.hero.exploits + n > 1000) n = 1;
  u.hero.exploits = static_cast<uint16_t>(u.hero.exploits + n);
  if (u.group) GroupById(u.group).sumExploits = static_cast<uint16_t>(GroupById(u.group).sumExploits + n);
}

void AddSatisfaction(Unit& u, int n, int divisor) {
  if (!IsHero(u)) return;
  Group* g = u.group ? &GroupById(u.group) : nullptr;
  // Satisfaction follows the same cap and the same group bookkeeping.
  if (u.hero.satisfaction < 1000) {
    if (u.hero.satisfaction + n > 1000) n = 1;
    u.hero.satisfaction = static_cast<uint16_t>(u.hero.satisfaction + n);
    if (g) g->sumSatisfaction = static_cast<uint16_t>(g->sumSatisfaction + n);
  }
  // A nonzero divisor cuts the hero's exploits: 90 with divisor 3 becomes 30, and the 60 lost
  // leave the group sum.
  if (divisor != 0) {
    const int before = u.hero.exploits;
    u.hero.exploits = static_cast<uint16_t>(before / divisor);
    if (g) g->sumExploits = static_cast<uint16_t>(g->sumExploits - (before - u.hero.exploits));
  }
}
