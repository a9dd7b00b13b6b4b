#include "sim/traps.h"

#include "tests/sim/sim_fixture.h"

namespace {

class TrapTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    DrawFloor(0, {"##########",
                  "#........#",
                  "#........#",
                  "##########"});
  }
  Installation& Trap(int kind) {
    Installation& t = State().Installations[1];
    t = Installation{};
    t.type = InstallationTrap;
    t.content = static_cast<uint8_t>(kind);
    t.progress = kBuildFinished;
    t.x = 4;
    t.y = 1;
    return t;
  }
  Unit& Inside(int id, int cx, bool hero) {
    Unit& u = PlaceUnit(id, 0, cx, 1, hero);
    u.kind = hero ? 19 : KindZombie;
    u.group = static_cast<uint16_t>(hero ? PartyGroup(0) : GarrisonGroup(0));
    OccupyCell(u, false);
    return u;
  }
};

TEST_F(TrapTest, SpringsForAHeroAndCatchesMonstersOnlyWhenItsKindAllows) {
  struct Case {
    int kind;
    bool monsterHurt;
  };
  // Floor Spike hurts heroes only; Mine, once sprung, every unit.
  for (const Case c : {Case{1, false}, Case{5, true}}) {
    SCOPED_TRACE(c.kind);
    SetUp();
    Installation& trap = Trap(c.kind);
    Unit& monster = Inside(1, 5, false);
    monster.hp = monster.maxHp = 100;
    TrapStep(trap);
    EXPECT_EQ(trap.activeTimer, 0) << "a monster alone never springs it";
    Unit& hero = Inside(2, 3, true);
    hero.hp = hero.maxHp = 100;
    TrapStep(trap);
    EXPECT_EQ(trap.activeTimer, TrapDefs[c.kind].activeTime * 8);
    EXPECT_LT(hero.hp, 100);
    EXPECT_EQ(monster.hp, 100);
    for (int i = 0; i < 4; ++i) {
      monster.stagger = 0;
      TrapStep(trap);
    }
    EXPECT_EQ(monster.hp < 100, c.monsterHurt);
  }
}

TEST_F(TrapTest, AStaggeredUnitIsLeftAlone) {
  Installation& trap = Trap(1);
  Unit& hero = Inside(1, 4, true);
  hero.hp = 50;
  hero.stagger = 2;
  TrapStep(trap);
  EXPECT_EQ(hero.hp, 50);
  EXPECT_EQ(trap.activeTimer, 0);
}

TEST_F(TrapTest, ASpentTrapMustBeBuiltAgain) {
  Installation& trap = Trap(0);
  trap.activeTimer = 1;
  TrapStep(trap);
  EXPECT_EQ(trap.progress, 0);
  State().Funds = 0;  // Human Pinch costs 1 Funds
  for (int i = 0; i < 1000; ++i) {
    ++::Run().SimTick;
    InstallationsStep();
  }
  EXPECT_EQ(trap.progress, 9990);
  State().Funds = 1;
  ++::Run().SimTick;  // the trap is visited on odd steps only
  InstallationsStep();
  ++::Run().SimTick;
  InstallationsStep();
  EXPECT_EQ(trap.progress, kBuildFinished);
  EXPECT_EQ(State().Funds, 0);
}

TEST_F(TrapTest, AMineLeavesACraterEvenWhenFullyResisted) {
  Installation& trap = Trap(5);
  Unit& hero = Inside(1, 4, true);
  hero.spirit = 100;
  hero.hp = 30;
  const int before = Terrain().samples[(1 * 16 + 8) * kHeightmapWidth + 4 * 16 + 8];
  TrapStep(trap);
  EXPECT_EQ(hero.hp, 30);
  EXPECT_LT(Terrain().samples[(1 * 16 + 8) * kHeightmapWidth + 4 * 16 + 8], before);
}

}  // namespace
