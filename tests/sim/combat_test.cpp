/*
 * Drives melee blows, on-hit skills, states, kills, healing, blessing, knock-back and spells on a
 * small walled floor, then checks the hit points, timers, sounds and effect entries they leave.
 * The fixture's target is a kind-19 hero at cell (1, 1). Zombie attackers reuse one unit id, so
 * loops vacate the attacker's cell before the next case. KitSeedRandom pins the random rolls, and
 * loops over many seeds demand that the outcome sought appears at least once.
 */
#include "sim/combat.h"

#include <vector>

#include "sim/effects.h"

#include "sim/sim_step.h"
#include "tests/sim/sim_fixture.h"

namespace {

// The walled floor leaves open cells in columns 1 to 4 of rows 1 and 2; the target is unit id 2,
// in group 1.
class CombatTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    DrawFloor(0, {"######",
                  "#....#",
                  "#....#",
                  "######"});
    target = &PlaceUnit(2, 0, 1, 1, true);
    target->kind = 19;
    target->group = 1;
    OccupyCell(*target, false);
  }
  // Every call reuses unit id 1, so a loop must vacate the previous attacker before it places the
  // next.
  Unit& Attacker(int cx, int cy) {
    Unit& a = PlaceUnit(1, 0, cx, cy, false);
    a.kind = KindZombie;
    a.group = 1;  // counts as in the dungeon
    OccupyCell(a, false);
    return a;
  }
  Unit* target = nullptr;
};

TEST_F(CombatTest, BlowsThatRollNoDamageStillHurtAndBackBlowsHurtMore) {
  // Defence 1000 brings the rolled damage to zero, so what remains is the floor of 1 for a front
  // blow and 5 for a back blow. From (2, 1) the attacker faces 6, so target facings 6 and 4
  // (differences 0 and 2) take back blows and facing 2 takes a front one.
  struct Case {
    int attackerX, attackerY, targetFacing, expectedLoss;
  };
  // The attacker turns to the target: facing 6 (left) from (2, 1), 7 (up-left)
  // from (2, 2). Codes that differ by 2 or less strike the back; 7 and 0 differ by 7.
  for (const Case c : {Case{2, 1, 6, 5}, Case{2, 1, 4, 5}, Case{2, 1, 2, 1}, Case{2, 2, 7, 5},
                       Case{2, 2, 5, 5}, Case{2, 2, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << c.attackerX << "," << c.attackerY << " facing " << c.targetFacing);
    Unit& a = Attacker(c.attackerX, c.attackerY);
    a.hitRate = 100;  // every blow lands
    target->facing = static_cast<uint8_t>(c.targetFacing);
    target->defence = 1000;
    target->hp = target->maxHp = 100;
    target->flags |= FlagHeavy;  // no knock-back between cases
    MeleeAttack(*target, a);
    EXPECT_EQ(100 - target->hp, c.expectedLoss);
    VacateCell(a);
  }
}

TEST_F(CombatTest, DrainsAndWeakeningsLeaveSomethingBehind) {
  int drained = 0, weakened = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    KitSeedRandom(seed);
    Unit& a = Attacker(2, 1);
    a.hitRate = 0;  // never lands a blow: only the skills act
    // A blow that never lands leaves skill bits 2 and 4 as the only way to change the target's hp
    // or attack.
    a.skills = (1u << 2) | (1u << 4);
    a.hp = 1;
    a.maxHp = 50;
    target->facing = 2;  // facing the attacker: a front attack
    // Hp 2 and attack 2 are one above the floor of 1 that a drain or weakening must leave.
    target->hp = 2;
    target->attack = 2;
    MeleeAttack(*target, a);
    EXPECT_GE(target->hp, 1);
    EXPECT_GE(target->attack, 1);
    drained += target->hp == 1;
    weakened += target->attack == 1;
    VacateCell(a);
  }
  EXPECT_GT(drained, 0);
  EXPECT_GT(weakened, 0);
}

TEST_F(CombatTest, ResistedMagicDoesNothing) {
  Unit& a = Attacker(2, 1);
  target->spirit = 40;
  target->hp = 30;
  // The fourth argument is 1 here and 0 for the blows elsewhere. Spirit 40 against 20 of this
  // damage leaves the target untouched, with no stagger and no state.
  EXPECT_EQ(ApplyDamage(&a, *target, 20, 1), 0);
  EXPECT_EQ(target->hp, 30);
  EXPECT_EQ(target->stagger, 0);
  EXPECT_EQ(target->flags & kStateMask, 0u);
}

TEST_F(CombatTest, BurningNeverKills) {
  // Burning from 3 hp over 80 timer steps runs the state out, ends at 1 hp and leaves unit 2 in
  // the table.
  target->hp = 3;
  BurnUnit(*target, 2);
  for (int i = 0; i < 80; ++i) {
    target->cooldown = 0;
    UnitTimersStep(*target);
  }
  EXPECT_EQ(target->hp, 1);
  EXPECT_EQ(target->flags & kStateMask, 0u);  // the state has run out
  EXPECT_EQ(State().UnitTable[2].id, 2);
}

TEST_F(CombatTest, AKillPaysAndRemovesTheHeroWhenTheStaggerEnds) {
  Unit& a = Attacker(2, 1);
  a.level = 1;
  State().Funds = State().Essence = 0;
  target->hp = 5;
  ApplyDamage(&a, *target, 50, 0);
  EXPECT_EQ(target->hp, 0);
  EXPECT_EQ(State().Stats[StatHeroesKilled], 1u);
  EXPECT_GT(State().Funds, 0);
  EXPECT_GT(State().Essence, 0);
  EXPECT_GT(a.exp, 0);
  // The dead hero stays in the table while it staggers; within ten timer steps both its table
  // entry and its count on cell (1, 1) must be cleared.
  for (int i = 0; i < 10 && target->id; ++i) UnitTimersStep(*target);
  EXPECT_EQ(State().UnitTable[2].id, 0);
  EXPECT_EQ(CellAt(0, 1, 1).bits & kCellCountMask, 0);
}

TEST_F(CombatTest, BlessingMagicOfAUnitWithoutMagicCostsNothing) {
  Unit& blesser = PlaceUnit(3, 0, 3, 1, true);
  blesser.kind = 27;
  blesser.mpCur = 5;
  // The blesser (unit 3, kind 27) and the target share party group 0, so the bless has a member to
  // work on.
  JoinGroup(PartyGroup(0), 2);
  JoinGroup(PartyGroup(0), 3);
  target->magic = 0;
  int nothing = 0;
  // Over 100 seeds, each failed bless must leave the 5 magic points as they were, and at least one
  // bless must fail.
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    KitSeedRandom(seed);
    const int mp = blesser.mpCur;
    if (!TryBless(blesser)) {
      EXPECT_EQ(blesser.mpCur, mp);
      ++nothing;
    }
    blesser.mpCur = 5;
  }
  EXPECT_GT(nothing, 0);
}

TEST_F(CombatTest, DamageNumbersRiseOverTheVictimInTheSideColour) {
  struct Case {
    bool hero;
    int amount;
    std::vector<int> cells;
  };
  // Each case gives the side, the amount and one effect cell per digit: 37 makes two, 5 makes one
  // and 120 makes three.
  for (const Case& c : {Case{false, 37, {283, 287}}, Case{true, 5, {295}}, Case{true, 120, {291, 292, 290}}}) {
    SCOPED_TRACE(c.amount);
    State().EffectCount = 0;
    Unit& victim = PlaceUnit(5, 0, 3, 2, c.hero);
    victim.kind = c.hero ? 19 : KindZombie;
    victim.hp = victim.maxHp = 500;
    ApplyDamage(nullptr, victim, c.amount, 0);
    ASSERT_EQ(State().EffectCount, c.cells.size());
    for (size_t i = 0; i < c.cells.size(); ++i) {
      const EffectEntry& e = State().EffectList[i];
      EXPECT_EQ(e.cell, c.cells[i]);
      EXPECT_EQ(e.effectFlags, EffectMoving | EffectPlainProjectile) << "drawn as one plain cell";
      EXPECT_EQ(e.floor, 0);
      EXPECT_LT(e.y + 64, victim.y) << "above the victim";
      if (i > 0) {
        EXPECT_EQ(e.x - State().EffectList[i - 1].x, 10) << "digits left to right";
      }
    }
    const int y = State().EffectList[0].y;
    UpdateEffects(0);
    EXPECT_EQ(State().EffectList[0].y, y - 1) << "rising";
    // The one update above plus fifteen here make 16, after which every digit's lifetime is spent.
    for (int i = 0; i < 15; ++i) UpdateEffects(0);
    for (size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(State().EffectList[i].lifetime, 0) << "gone after 16 steps";
  }
}

TEST_F(CombatTest, EverySkillThatFiresOnABlowIsHeard) {
  bool allThree = false;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    KitSeedRandom(seed);
    sounds.slots.clear();
    Unit& a = Attacker(2, 1);
    a.hitRate = 0;  // only the skills act
    // With no landing blow, bits 1, 2 and 4 act alone. Sound 24 must follow exactly a drop in hp
    // and sound 79 exactly a drop in attack, while 80 only has to appear with both on some seed.
    a.skills = (1u << 1) | (1u << 2) | (1u << 4);
    a.hp = 1;
    a.maxHp = 50;
    target->facing = 2;  // a front attack
    target->hp = 50;
    target->attack = 40;
    MeleeAttack(*target, a);
    EXPECT_EQ(sounds.Count(24), target->hp < 50 ? 1 : 0) << "seed " << seed;
    EXPECT_EQ(sounds.Count(79), target->attack < 40 ? 1 : 0) << "seed " << seed;
    allThree |= sounds.Count(24) && sounds.Count(79) && sounds.Count(80);
    VacateCell(a);
  }
  EXPECT_TRUE(allThree) << "drain, weakening and critical on one blow play three sounds";
}

TEST_F(CombatTest, HealingMendsTheFirstBadlyWoundedMember) {
  // Worked cases: a member at 9 of 20 is below half and gains 5, to 14; one at 1 of 4 gains 5 but
  // stops at 4. With the healer at 4 of 10, the healer is first in slot order, heals itself to 9
  // and leaves the member at 2. A member at exactly half, zero MP or a nonzero recovery heals
  // nobody.
  struct Case {
    int healerHp, memberHp, memberMax, mp, recovery;
    int healed;  // 0 nobody, 1 the healer, 2 the member
    int healerHpAfter, memberHpAfter;
  };
  // The first member below half its hit points, in slot order (the healer is
  // first), gains 5 + R(spirit): with spirit 0 exactly 5, up to its maximum.
  for (const Case c : {Case{10, 4, 10, 3, 0, 2, 10, 9}, Case{10, 5, 10, 3, 0, 0, 10, 5},
                       Case{4, 2, 10, 3, 0, 1, 9, 2}, Case{10, 9, 20, 3, 0, 2, 10, 14},
                       Case{10, 1, 4, 3, 0, 2, 10, 4}, Case{10, 4, 10, 0, 0, 0, 10, 4},
                       Case{10, 4, 10, 3, 1, 0, 10, 4}}) {
    SCOPED_TRACE(testing::Message() << c.healerHp << " " << c.memberHp << "/" << c.memberMax << " mp " << c.mp
                                    << " recovery " << c.recovery);
    // SetUp runs again for each case so the floor and target start fresh.
    SetUp();
    Unit& healer = PlaceUnit(3, 0, 2, 1, true);
    healer.kind = 21;
    healer.flags |= FlagHealer;
    healer.hp = static_cast<int16_t>(c.healerHp);
    healer.maxHp = 10;
    healer.mpCur = static_cast<uint8_t>(c.mp);
    healer.recovery = static_cast<uint8_t>(c.recovery);
    target->group = 0;
    // The healer joins first and so holds the first slot.
    JoinGroup(PartyGroup(0), 3);
    JoinGroup(PartyGroup(0), 2);
    target->hp = static_cast<int16_t>(c.memberHp);
    target->maxHp = static_cast<int16_t>(c.memberMax);
    EXPECT_EQ(TryHeal(healer), c.healed ? 1 : 0);
    EXPECT_EQ(healer.hp, c.healerHpAfter);
    EXPECT_EQ(target->hp, c.memberHpAfter);
    EXPECT_EQ(healer.mpCur, c.healed ? c.mp - 1 : c.mp);
    // Each heal credits the healer 5 exploits; a healed member also gains 5 exploits and 2
    // satisfaction.
    EXPECT_EQ(healer.hero.exploits, c.healed ? 5 : 0);
    EXPECT_EQ(target->hero.exploits, c.healed == 2 ? 5 : 0);
    EXPECT_EQ(target->hero.satisfaction, c.healed == 2 ? 2 : 0);
    EXPECT_EQ(sounds.Count(24), c.healed ? 1 : 0);
  }
}

TEST_F(CombatTest, BlowsKnockTheVictimBackUnlessHeavyOrBlocked) {
  // A heading of 1.5708, about pi / 2, points the attacker right. A victim at (3, 1) is pushed 12,
  // or 16 by a heavy attacker. A heavy victim does not move, and neither does one at (4, 1)
  // against the wall.
  struct Case {
    int victimX;
    bool heavyAttacker, heavyVictim;
    int pushed;
  };
  // The attacker at (2, 1) heads right; the floor ends after column 4.
  for (const Case c : {Case{3, false, false, 12}, Case{3, true, false, 16}, Case{3, false, true, 0},
                       Case{4, false, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.victimX << (c.heavyAttacker ? " heavy attacker" : "")
                                    << (c.heavyVictim ? " heavy victim" : ""));
    SetUp();
    Unit& a = Attacker(2, 1);
    a.heading = 1.5708f;
    if (c.heavyAttacker) a.flags |= FlagHeavy;
    Unit& victim = PlaceUnit(5, 0, c.victimX, 1, true);
    victim.kind = 19;
    victim.hp = victim.maxHp = 50;
    if (c.heavyVictim) victim.flags |= FlagHeavy;
    OccupyCell(victim, false);
    const float x = victim.x;
    ApplyDamage(&a, victim, 1, 0);
    EXPECT_NEAR(victim.x - x, c.pushed, 0.01f);
    // Pushed or not, every case staggers the victim for 4.
    EXPECT_EQ(victim.stagger, 4);
  }
}

TEST_F(CombatTest, BurnsAndFreezesLastByLevelAndSparTheImmune) {
  struct Case {
    bool burn;
    int level, shortest, longest, cell;
  };
  // Rows give burn or freeze, level, shortest and longest timer, and the effect cell. Burns at
  // levels 2 and 3 share 54 and one cell, so burn length stops growing at level 2. Only level 0 of
  // each has a range: 24 to 30 for a burn and 36 to 42 for a freeze.
  for (const Case c : {Case{true, 0, 24, 30, 312}, Case{true, 1, 42, 42, 324}, Case{true, 2, 54, 54, 336},
                       Case{true, 3, 54, 54, 336}, Case{false, 0, 36, 42, 360}, Case{false, 1, 54, 54, 360},
                       Case{false, 2, 66, 66, 360}}) {
    SCOPED_TRACE(testing::Message() << (c.burn ? "burn " : "freeze ") << c.level);
    for (bool immune : {false, true}) {
      State().EffectCount = 0;
      Unit& u = PlaceUnit(5, 0, 3, 2, false);
      u.kind = KindZombie;
      // Skill bit 8 guards against burning and bit 9 against freezing.
      if (immune) u.skills = static_cast<uint16_t>(1u << (c.burn ? 8 : 9));
      if (c.burn) BurnUnit(u, c.level);
      else FreezeUnit(u, c.level, 0);
      if (immune) {
        EXPECT_EQ(u.flags & kStateMask, 0u);
        EXPECT_EQ(State().EffectCount, 0u);
        continue;
      }
      EXPECT_EQ(u.flags & kStateMask, c.burn ? StateBurning : StateFrozen);
      EXPECT_GE(u.stateTimer, c.shortest);
      EXPECT_LE(u.stateTimer, c.longest);
      ASSERT_EQ(State().EffectCount, 1u);
      EXPECT_EQ(State().EffectList[0].cell, c.cell);
    }
  }
  Unit& frozen = PlaceUnit(6, 0, 4, 2, false);
  frozen.kind = KindZombie;
  FreezeUnit(frozen, 1, 0);
  State().EffectCount = 0;
  // A second freeze on a frozen unit, at level 2, resets the timer to 66 without spawning another
  // effect.
  FreezeUnit(frozen, 2, 1);
  EXPECT_EQ(frozen.stateTimer, 66);
  EXPECT_EQ(State().EffectCount, 0u) << "a refreshed freeze shows no new ice";
}

TEST_F(CombatTest, ADeathBladeKillsAQuarterOfTheTimeButNeverTheImmune) {
  int killed = 0, blows = 0;
  // Each seed is played once without and once with skill bit 10, with SetUp re-run so both start
  // alike.
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    for (bool immune : {false, true}) {
      SetUp();
      KitSeedRandom(seed);
      Unit& hero = PlaceUnit(3, 0, 2, 1, true);
      hero.kind = 19;
      hero.group = 1;
      hero.equipment = 9;  // Death-Firangi
      Unit& victim = PlaceUnit(5, 0, 3, 1, false);
      victim.kind = KindZombie;
      victim.hp = victim.maxHp = 100;
      victim.flags |= FlagHeavy;
      if (immune) victim.skills = 1u << 10;
      ApplyDamage(&hero, victim, 1, 0);
      // Slot 0 holds the slash; effect cell 268 in slot 1 is what the test counts as the blade's
      // mark.
      const bool marked = State().EffectList[1].cell == 268;  // after the slash
      if (immune) {
        // The immune victim takes just the 1 damage, and when the mark appears it comes with the
        // defence sound, not the death sound.
        EXPECT_EQ(victim.hp, 99);
        EXPECT_EQ(sounds.Played("DATA\\mg_def.ogg"), marked);
        continue;
      }
      ++blows;
      EXPECT_EQ(victim.hp == 0, marked);
      EXPECT_EQ(sounds.Played("DATA\\death.ogg"), marked);
      killed += victim.hp == 0;
    }
  }
  // Kills must fall between an eighth and a half of the blows, bracketing the quarter that the
  // test name gives.
  EXPECT_GT(killed, blows / 8);
  EXPECT_LT(killed, blows / 2);
}

TEST_F(CombatTest, ASpellFliesBurstsByTheCastersElementAndIsResisted) {
  DrawFloor(0, {"##########",
                "#........#",
                "#........#",
                "##########"});
  Unit& caster = PlaceUnit(1, 0, 3, 1, true);  // at (56, 24)
  caster.kind = 19;
  caster.magic = 11;
  caster.equipment = 20;  // Fenrir-Ring: magic + 9, fire
  caster.reach = 2;
  caster.mpCur = 3;
  JoinGroup(PartyGroup(0), 1);
  OccupyCell(caster, false);
  // Magic 20 and grade 2: a fire blast of half-size 20, reaching units with x in
  // [56 - 28, 56 + 28) and y in [24 - 28, 24 + 28).
  struct Spot {
    int x, y, spirit;
    bool hit;
  };
  // On row 24, x 60 and 83 lie inside and 84 is the first outside, since 56 + 28 is excluded; (28,
  // 40) sits on the included left edge and inside the y range.
  const Spot spots[] = {{60, 24, 0, true}, {83, 24, 10, true}, {84, 24, 0, false}, {28, 40, 0, true}};
  Unit* monsters[4];
  for (int i = 0; i < 4; ++i) {
    Unit& m = PlaceUnit(2 + i, 0, 1, 1, false);
    m.kind = KindZombie;
    m.x = static_cast<float>(spots[i].x);
    m.y = static_cast<float>(spots[i].y);
    m.hp = m.maxHp = 100;
    m.spirit = static_cast<uint16_t>(spots[i].spirit);
    OccupyCell(m, false);
    monsters[i] = &m;
  }
  caster.pathSteps = 5;
  caster.curSpeed = 2.0f;
  CastAt(caster, *monsters[0]);
  EXPECT_EQ(caster.mpCur, 2);
  EXPECT_EQ(caster.hero.exploits, 4);
  // The casting pose: stopped, no route, and the cast animation in the attack kind of a spell.
  EXPECT_EQ(caster.pathSteps, 0);
  EXPECT_EQ(caster.curSpeed, 0.0f);
  EXPECT_EQ(caster.cooldown, 4);
  EXPECT_EQ(caster.meleeLock, 8);
  EXPECT_EQ(caster.recovery, 10);
  EXPECT_EQ((caster.flags & kCastAnimMask) >> kCastAnimShift, 3u);
  EXPECT_EQ((caster.flags & kAttackKindMask) >> kAttackKindShift, 2u);
  ASSERT_EQ(State().EffectCount, 1u);
  const EffectEntry projectile = State().EffectList[0];
  EXPECT_EQ(projectile.cell, 56);
  EXPECT_EQ(projectile.speed, 10);
  // Reach 2 gives 2 * 16 + 32 = 64, and 64 / 10 at speed 10 is 6 in integer division.
  EXPECT_EQ(projectile.lifetime, (2 * 16 + 32) / 10);
  EXPECT_EQ(projectile.owner, 1);

  SimStep();  // the step lands the spell
  const int loss = 100 - monsters[0]->hp;
  // The blow is 20 to 31, that is magic 20 plus up to the caster's own magic 11, and the unit at
  // (28, 40) takes the same figure.
  EXPECT_GE(loss, 20);
  EXPECT_LE(loss, 20 + 11);
  EXPECT_EQ(100 - monsters[3]->hp, loss) << "the same blow for everyone in the blast";
  EXPECT_GE(100 - monsters[1]->hp, loss - 10) << "spirit 10 resists 5..10";
  EXPECT_LE(100 - monsters[1]->hp, loss - 5);
  EXPECT_EQ(monsters[2]->hp, 100) << "just outside the blast";
  for (int i : {0, 1, 3}) {
    EXPECT_EQ(monsters[i]->flags & kStateMask, StateBurning);
    EXPECT_EQ(monsters[i]->stateTimer, 54) << "a magical burn of level 2";
  }
  EXPECT_EQ(sounds.Count(76), 1) << "the fire impact";
  bool burst = false;
  for (uint32_t n = 0; n < State().EffectCount; ++n) {
    const EffectEntry& e = State().EffectList[n];
    burst |= e.lifetime != 0 && e.cell == 208 && e.x + 64 == 56 && e.y + 64 == 20;
  }
  EXPECT_TRUE(burst) << "the medium fire burst at the landing point";
}

}  // namespace
