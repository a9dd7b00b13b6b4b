// What kills, departures and treasure are worth: Renown, Funds, Essence,
// satisfaction and experience, checked against values worked out by hand.
#include "dungeon/dungeon_map.h"
#include "resources/options.h"
#include "sim/decisions.h"
#include "sim/growth.h"
#include "sim/renown.h"
#include "tests/sim/sim_fixture.h"

namespace {

class RewardTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    DrawFloor(0, {"######",
                  "#....#",
                  "#....#",
                  "######"});
  }
  // A hero of the class on cell (1, 1), created at the given difficulty tier.
  static Unit& Hero(int id, int kind, int tier, int satisfaction) {
    Unit& u = PlaceUnit(id, 0, 1, 1, true);
    u.kind = static_cast<uint8_t>(kind);
    u.level = 1;
    u.hero.heroBits = static_cast<uint8_t>(tier << kHeroTierShift);
    u.hero.satisfaction = static_cast<uint16_t>(satisfaction);
    return u;
  }
  static void SetDifficulty(int d) { Options.optionFlags = WithDifficulty(Options.optionFlags, d); }
  void TearDown() override {
    SetDifficulty(0);
    SetBattleMode(false);
    SimTest::TearDown();
  }
};

TEST_F(RewardTest, AnUnhappyDeathCostsRenownScaledByRenownClassAndTier) {
  struct Case {
    int renown, tier, satisfaction, kind;
    bool battle;
    int renownAfter;
  };
  // g = Renown + 1000 T; unhappy below 1000/10 (g < 10000) or 1000/7; o =
  // max(1, min(g/10 + 1, (100 - s)/10)), raised by (g/5000)(69 - k)2 percent
  // from g 5000 on, times T + 1.
  for (const Case c : {Case{50, 0, 0, 19, false, 44},        // min(6, 10)
                       Case{500, 0, 20, 19, false, 492},     // min(51, 8)
                       Case{500, 1, 20, 19, false, 484},     // 8 x 2
                       Case{500, 0, 99, 19, false, 499},     // at least 1
                       Case{500, 0, 100, 19, false, 500},    // not unhappy
                       Case{6000, 0, 0, 20, false, 5980},    // 10 + 98% = 20
                       Case{12000, 0, 130, 19, false, 11997},  // unhappy below 142: 1 + 200% = 3
                       Case{9500, 1, 120, 19, false, 9494},  // g 10500: 3 x 2
                       Case{500, 0, 0, 19, true, 500}}) {    // battles never cost Renown
    SCOPED_TRACE(testing::Message() << c.renown << " T" << c.tier << " s" << c.satisfaction << " k" << c.kind);
    State().Renown = c.renown;
    SetBattleMode(c.battle);
    Unit& victim = Hero(2, c.kind, c.tier, c.satisfaction);
    KillRewards(nullptr, victim);
    EXPECT_EQ(State().Renown, c.renownAfter);
    SetBattleMode(false);
  }
  EXPECT_TRUE(LogHas("A hero died unhappy on floor 1: Renown -6"));
}

TEST_F(RewardTest, AKillPaysEssenceBySatisfactionAndTierAndFundsByForce) {
  struct Case {
    int tier, satisfaction;
    bool battle;
    int essence, funds;
  };
  // A Fighter costs 6 Funds and 2 Essence; this one's force is
  // 20 + 2 x (50 + 40 + 0 + 10 + 5) + 300 = 530, so Funds = 530/100/(T + 1) + 6.
  for (const Case c : {Case{0, 332, false, 2, 11}, Case{0, 333, false, 3, 11}, Case{0, 666, false, 4, 11},
                       Case{0, 1000, false, 5, 11}, Case{1, 1000, false, 5, 8}, Case{2, 1000, false, 4, 7},
                       Case{3, 700, false, 3, 7}, Case{4, 1000, false, 2, 7},
                       Case{0, 1000, true, 1, 3}}) {  // battle: a third of each
    SCOPED_TRACE(testing::Message() << "T" << c.tier << " s" << c.satisfaction << (c.battle ? " battle" : ""));
    State().Funds = State().Essence = 100;
    SetBattleMode(c.battle);
    Unit& victim = Hero(2, 19, c.tier, c.satisfaction);
    victim.maxHp = 300;
    victim.mpMax = 20;
    victim.attack = 50;
    victim.defence = 40;
    victim.spirit = 10;
    victim.speed = 5;
    KillRewards(nullptr, victim);
    EXPECT_EQ(State().Essence - 100, c.essence);
    EXPECT_EQ(State().Funds - 100, c.funds);
    SetBattleMode(false);
  }
}

TEST_F(RewardTest, LeavingChangesRenownBySatisfactionRankAndDifficulty) {
  struct Case {
    int renown, satisfaction, kind, teleported, difficulty, change;
  };
  // v = s (rank + 1), a third when teleported; a = v x (999999 - R) x 100 /
  // 999999; the change is a/200 rounded up unless a ends in 00..04. Leaving with
  // nothing costs 1 (or R/1000 from 5000 on) times 2d + 1.
  for (const Case c : {Case{0, 300, 19, 0, 0, 150}, Case{0, 300, 19, 1, 0, 50}, Case{0, 300, 23, 0, 0, 300},
                       Case{0, 3, 19, 0, 0, 1}, Case{500000, 7, 19, 0, 0, 2}, Case{500000, 5, 19, 0, 0, 1},
                       Case{3000, 0, 19, 0, 0, -1}, Case{3000, 0, 19, 0, 2, -5}, Case{7000, 0, 19, 0, 1, -21},
                       Case{7000, 0, 19, 1, 0, -7}}) {
    SCOPED_TRACE(testing::Message() << c.renown << " s" << c.satisfaction << " k" << c.kind << " t" << c.teleported
                                    << " d" << c.difficulty);
    State().Renown = c.renown;
    SetDifficulty(c.difficulty);
    Unit& hero = Hero(2, c.kind, 0, c.satisfaction);
    OccupyCell(hero, false);
    LeaveDungeon(hero, c.teleported);
    EXPECT_EQ(State().Renown - c.renown, c.change);
    EXPECT_EQ(UnitById(2).id, 0);
    EXPECT_EQ(CellAt(0, 1, 1).bits & kCellCountMask, 0);
  }
}

TEST_F(RewardTest, TreasureSatisfiesByWorthExploitsAndRenownAndSwapsEquipmentUpward) {
  struct Case {
    int renown, kind, item, exploits, equipment;
    bool firstHero;
    int satisfaction, exploitsAfter, equipmentAfter;
  };
  // s = worth + exploits x worth / 10, less 10 per class rank (not below the
  // worth); below Renown 3500 s = (6000 - R)(s + 1)/1000, tripled for the first
  // hero; at most 1000. Exploits are divided by 4 (class speed below 7) or 3.
  for (const Case c : {Case{0, 19, 4, 100, 0, false, 138, 25, 4},    // 22 -> 6000 x 23
                       Case{4000, 19, 4, 100, 0, false, 22, 25, 4},  // no Renown scaling
                       Case{0, 23, 4, 100, 0, false, 78, 25, 4},     // rank 1: 12 -> 6000 x 13
                       Case{0, 20, 1, 50, 0, true, 126, 16, 1},      // 6 -> 42, tripled; Thief speed 7
                       Case{3000, 19, 4, 0, 6, false, 9, 0, 6},      // 2 -> 3000 x 3; keeps the better blade
                       Case{0, 19, 6, 600, 0, false, 1000, 150, 6},  // 183 -> 1104, capped
                       Case{0, 19, 0, 0, 3, false, 12, 0, 3}}) {     // a potion is drunk, not carried
    SCOPED_TRACE(testing::Message() << c.renown << " k" << c.kind << " item " << c.item);
    State().Renown = c.renown;
    Installation& box = State().Installations[1];
    box = Installation{};
    box.type = InstallationBox;
    box.content = static_cast<uint8_t>(c.item);
    box.progress = kBuildFinished;
    Unit& hero = Hero(2, c.kind, 0, 0);
    hero.hero.exploits = static_cast<uint16_t>(c.exploits);
    hero.equipment = static_cast<uint8_t>(c.equipment);
    if (c.firstHero) hero.hero.heroBits |= HeroBitFirstHero;
    hero.hp = 5;
    hero.maxHp = 30;
    TakeTreasure(box, hero);
    EXPECT_EQ(hero.hero.satisfaction, c.satisfaction);
    EXPECT_EQ(hero.hero.exploits, c.exploitsAfter);
    EXPECT_EQ(hero.equipment, c.equipmentAfter);
    EXPECT_EQ(box.progress, 0);
    EXPECT_EQ(hero.hp, c.item == 0 ? 15 : 5) << "a potion heals 10";
  }
}

TEST_F(RewardTest, ExperienceFollowsTheStrengthGapAndTier) {
  struct Case {
    int killerKind, killerLevel, victimKind, victimLevel, tier;
    bool victimHero;
    int levelAfter, expAfter;
  };
  // l = 30 vr + 1 + x / s with x = 500/(m - f) (o = 30) when the killer is
  // stronger, else (f - m + 3) x 500 (o = 60), and s = m x o rounded up to the
  // hundred, / 100; -10 per killer rank, or +100 (+100 more for Zombies and
  // Slimes) below 1000; +30% per tier.
  for (const Case c : {
           Case{KindZombie, 3, 19, 3, 0, true, 3, 951},  // equal strength: 1 + 1500/2 + 200
           Case{KindZombie, 5, 19, 2, 0, true, 5, 284},  // 1 + 166/2 + 200
           Case{KindZombie, 3, 19, 3, 2, true, 4, 522},  // 951 + 60% = 1522: one level
           Case{KindSlime, 2, 23, 4, 0, true, 4, 1},     // f 8: 31 + 4500/2 = 2281: two levels, then 1
           Case{3, 1, 19, 1, 0, true, 1, 231},           // Core Ghost, rank 2: 1 + 250/1 - 20
           Case{19, 1, KindZombie, 1, 1, false, 2, 951},  // difficulty 1: 1 + 1500 + 30% = 1951
       }) {
    SCOPED_TRACE(testing::Message() << "killer " << c.killerKind << " L" << c.killerLevel << " victim " << c.victimKind
                                    << " L" << c.victimLevel << " T" << c.tier);
    SetDifficulty(c.victimHero ? 0 : c.tier);
    Unit& killer = PlaceUnit(1, 0, 2, 1, !c.victimHero);
    killer.kind = static_cast<uint8_t>(c.killerKind);
    killer.level = static_cast<uint8_t>(c.killerLevel);
    Unit& victim = PlaceUnit(2, 0, 1, 1, c.victimHero);
    victim.kind = static_cast<uint8_t>(c.victimKind);
    victim.level = static_cast<uint8_t>(c.victimLevel);
    if (c.victimHero) victim.hero.heroBits = static_cast<uint8_t>(c.tier << kHeroTierShift);
    GainExperience(killer, victim);
    EXPECT_EQ(killer.level, c.levelAfter);
    EXPECT_EQ(killer.exp, c.expAfter);
  }
}

TEST_F(RewardTest, HeroesOfHarderTiersGainMoreHitPointsALevel) {
  struct Case {
    int kind, tier, extra;  // extra = (rank + 1) x tier
  };
  // Each level adds extra + 1 hit points, and 1 more on R(99) < 35.
  for (const Case c : {Case{19, 0, 0}, Case{19, 3, 3}, Case{28, 2, 6}, Case{37, 4, 24}}) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " T" << c.tier);
    int lowest = 1000, highest = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      KitSeedRandom(seed);
      Unit& hero = Hero(2, c.kind, c.tier, 0);
      hero.maxHp = hero.hp = 100;
      LevelUp(hero, 1);
      lowest = std::min(lowest, hero.maxHp - 100);
      highest = std::max(highest, hero.maxHp - 100);
      EXPECT_EQ(hero.level, 2);
    }
    EXPECT_EQ(lowest, c.extra + 1);
    EXPECT_EQ(highest, c.extra + 2);
  }
}

}  // namespace
