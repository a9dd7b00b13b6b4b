/*
 * Tests trap behaviour through TrapStep and the rebuild through InstallationsStep, on a
 * single-floor 10 x 4 map. The trap always sits in installation slot 1 at cell (4,1). Trap builds
 * a finished trap of the given kind, and Inside puts a hero or zombie in row 1 with its group set
 * and its cell occupied. The cases cover who springs each kind, the damage, mana loss, state and
 * sound each kind gives, the per-trap immunity left on the victim, and the paid rebuild of a spent
 * trap. Tests that loop over cases call SetUp again so every case starts from a fresh fixture.
 */
#include "sim/traps.h"

#include "tests/sim/sim_fixture.h"

namespace {

// Each kind's damage, as the trap screen lists it.
int TrapDamage(int kind) {
  // Indexed by trap kind with no range check, so callers must pass a kind from 0 to 6.
  constexpr int kDamage[7] = {1, 4, 3, 2, 0, 25, 0};
  return kDamage[kind];
}

class TrapTest : public SimTest {
 protected:
  // Redraws the floor on top of the base fixture reset. Case loops rely on this to clear units and
  // terrain between cases.
  void SetUp() override {
    SimTest::SetUp();
    DrawFloor(0, {"##########",
                  "#........#",
                  "#........#",
                  "##########"});
  }
  // Overwrites slot 1 with a default Installation on every call, so a test has only one trap.
  // kBuildFinished marks it as fully built.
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
  // Heroes get kind 19 and a party group; monsters get KindZombie and a garrison group. OccupyCell
  // registers the unit on its cell for the trap to find.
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
    // Only the monster stands in range, so the trap must stay unsprung with activeTimer 0.
    TrapStep(trap);
    EXPECT_EQ(trap.activeTimer, 0) << "a monster alone never springs it";
    Unit& hero = Inside(2, 3, true);
    hero.hp = hero.maxHp = 100;
    TrapStep(trap);
    // Springing sets the timer to the kind's activeTime scaled by 8.
    EXPECT_EQ(trap.activeTimer, TrapDefs[c.kind].activeTime * 8);
    EXPECT_LT(hero.hp, 100);
    EXPECT_EQ(monster.hp, 100);
    for (int i = 0; i < 4; ++i) {
      // Stagger is cleared before each step because a staggered unit is skipped, as the next test
      // shows. This way the monster stays exposed for all four steps.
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
  // With stagger at 2, the hero is neither hurt nor able to spring the trap.
  hero.stagger = 2;
  TrapStep(trap);
  EXPECT_EQ(hero.hp, 50);
  EXPECT_EQ(trap.activeTimer, 0);
}

TEST_F(TrapTest, ASpentTrapMustBeBuiltAgain) {
  Installation& trap = Trap(0);
  // A timer of 1 runs out in this step, and the spent trap drops back to progress 0.
  trap.activeTimer = 1;
  TrapStep(trap);
  EXPECT_EQ(trap.progress, 0);
  State().Funds = 0;  // Human Pinch costs 1 Funds
  // With no funds, progress climbs to 9990 over these 1000 steps but never reaches kBuildFinished.
  for (int i = 0; i < 1000; ++i) {
    ++::Run().SimTick;
    InstallationsStep();
  }
  EXPECT_EQ(trap.progress, 9990);
  State().Funds = 1;
  // Two consecutive ticks always include one odd tick, whatever the current parity, so exactly one
  // visit happens.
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
  // This is the heightmap sample at the centre of cell (4,1), with 16 samples per cell and an
  // offset of 8. A mine lowers it even when spirit 100 leaves the hero's hp untouched.
  const int before = Terrain().samples[(1 * 16 + 8) * kHeightmapWidth + 4 * 16 + 8];
  TrapStep(trap);
  EXPECT_EQ(hero.hp, 30);
  EXPECT_LT(Terrain().samples[(1 * 16 + 8) * kHeightmapWidth + 4 * 16 + 8], before);
}

TEST_F(TrapTest, EachKindHarmsInItsOwnWayAndLeavesAnImmunity) {
  struct Case {
    int kind, spirit, hpAfter, mpAfter, shortestImmunity, longestImmunity;
    uint32_t state;
    int shortestState, longestState;
    int sound;
    const char* named;
  };
  // Damage by kind: 1, 4, 3, 2, 0, 25 (less spirit), 0; exploits damage + 1.
  for (const Case c : {Case{0, 0, 99, 10, 28, 32, 0, 0, 0, 29, nullptr},
                       Case{1, 0, 96, 10, 30, 33, 0, 0, 0, 14, nullptr},
                       Case{2, 0, 97, 10, 30, 33, 0, 0, 0, 15, nullptr},
                       Case{3, 0, 98, 10, 30, 33, StateBurning, 42, 48, 11, nullptr},
                       Case{4, 0, 100, 10, 30, 33, StateFrozen, 54, 60, 0, "DATA\\freeze.ogg"},
                       Case{5, 0, 75, 10, 30, 30, 0, 0, 0, 78, nullptr},
                       Case{5, 10, 85, 10, 30, 30, 0, 0, 0, 78, nullptr},
                       Case{6, 0, 100, 8, 30, 33, 0, 0, 0, 0, "DATA\\sta_trap.ogg"}}) {
    // Each case gives the hp and mana after one spring, the bounds of the immunity and of any
    // state timer, and an expected numbered sound or named file. For example, kind 5 with spirit
    // 10 takes 25 - 10 = 15 hp, leaving 85.
    SCOPED_TRACE(testing::Message() << "trap " << c.kind << " spirit " << c.spirit);
    SetUp();
    Installation& trap = Trap(c.kind);
    Unit& hero = Inside(2, 3, true);
    hero.hp = hero.maxHp = 100;
    hero.mpCur = 10;
    hero.mpMax = 20;
    hero.spirit = static_cast<uint16_t>(c.spirit);
    TrapStep(trap);
    EXPECT_EQ(hero.hp, c.hpAfter);
    EXPECT_EQ(hero.mpCur, c.mpAfter);
    // Immunity is kept per trap, in one of three entries picked by trapSlot % 3.
    const int immunity = hero.trapImmunity[trap.trapSlot % 3];
    EXPECT_GE(immunity, c.shortestImmunity);
    EXPECT_LE(immunity, c.longestImmunity);
    if (c.kind == 0) {
      // Kind 0 also holds the hero: the cooldown runs 2 steps past the immunity, and meleeLock
      // lasts one step longer than the cooldown.
      EXPECT_EQ(immunity, hero.cooldown - 2) << "held a little longer than immune";
      EXPECT_EQ(hero.meleeLock, hero.cooldown + 1);
    }
    EXPECT_EQ(hero.flags & kStateMask, c.state);
    if (c.state) {
      EXPECT_GE(hero.stateTimer, c.shortestState);
      EXPECT_LE(hero.stateTimer, c.longestState);
    }
    // Each spring adds the kind's damage plus 1 to the hero's exploits, even when the damage is 0.
    EXPECT_EQ(hero.hero.exploits, TrapDamage(c.kind) + 1);
    if (c.sound) {
      EXPECT_EQ(sounds.Count(c.sound), 1);
    }
    if (c.named) {
      EXPECT_TRUE(sounds.Played(c.named));
    }
    if (c.kind == 2) {
      // For kind 2 this is sound 34 + 2 % 3 = 36.
      EXPECT_EQ(sounds.Count(34 + 2 % 3), 1) << "the arrow's own whistle";
    }
    // While immune the trap leaves the hero alone.
    hero.stagger = 0;
    const int hp = hero.hp;
    TrapStep(trap);
    EXPECT_EQ(hero.hp, hp);
  }
}

TEST_F(TrapTest, AGenreiKnightAlwaysSensesTheTrap) {
  // For every kind, the knight still springs the trap and gains exploits, but loses no hp or mana
  // and gets no state. Its immunity is exactly 30.
  for (int kind = 0; kind < 7; ++kind) {
    SCOPED_TRACE(kind);
    SetUp();
    Installation& trap = Trap(kind);
    Unit& knight = Inside(2, 3, true);
    knight.kind = KindGenreiKnight;
    knight.hp = knight.maxHp = 100;
    knight.mpCur = 10;
    TrapStep(trap);
    EXPECT_GT(trap.activeTimer, 0) << "sprung all the same";
    EXPECT_EQ(knight.hp, 100);
    EXPECT_EQ(knight.mpCur, 10);
    EXPECT_EQ(knight.flags & kStateMask, 0u);
    EXPECT_EQ(knight.trapImmunity[trap.trapSlot % 3], 30);
    EXPECT_EQ(knight.hero.exploits, TrapDamage(kind) + 1);
  }
}

}  // namespace
