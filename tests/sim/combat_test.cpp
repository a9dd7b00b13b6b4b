#include "sim/combat.h"

#include "sim/sim_step.h"
#include "tests/sim/sim_fixture.h"

namespace {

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
    a.skills = (1u << 2) | (1u << 4);
    a.hp = 1;
    a.maxHp = 50;
    target->facing = 2;  // facing the attacker: a front attack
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
  EXPECT_EQ(ApplyDamage(&a, *target, 20, 1), 0);
  EXPECT_EQ(target->hp, 30);
  EXPECT_EQ(target->stagger, 0);
  EXPECT_EQ(target->flags & kStateMask, 0u);
}

TEST_F(CombatTest, BurningNeverKills) {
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
  for (int i = 0; i < 10 && target->id; ++i) UnitTimersStep(*target);
  EXPECT_EQ(State().UnitTable[2].id, 0);
  EXPECT_EQ(CellAt(0, 1, 1).bits & kCellCountMask, 0);
}

TEST_F(CombatTest, BlessingMagicOfAUnitWithoutMagicCostsNothing) {
  Unit& blesser = PlaceUnit(3, 0, 3, 1, true);
  blesser.kind = 27;
  blesser.mpCur = 5;
  JoinGroup(PartyGroup(0), 2);
  JoinGroup(PartyGroup(0), 3);
  target->magic = 0;
  int nothing = 0;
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

}  // namespace
