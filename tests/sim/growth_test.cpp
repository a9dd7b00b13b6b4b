/*
 * Tests monster growth and the economy around it. This covers stats rolled from each monster's
 * growth seed, levels from kills with their caps and log lines, egg hatching, research kill
 * counts, training offers and breeding. It also covers the renown rank with its limits on renown,
 * funds and essence. A local helper writes monsters directly into the unit table, while victims
 * are heroes placed on the floor.
 */
#include "sim/growth.h"

#include "dungeon/heightmap.h"
#include "sim/renown.h"
#include "tests/sim/sim_fixture.h"

namespace {

class GrowthTest : public SimTest {};

// Writes a fresh level-1 unit straight into the table at the given id and raises the high-water
// mark when the id lies at or past it, so id lookups find the unit.
Unit& Monster(int id, int kind, uint16_t seed) {
  Unit& u = State().UnitTable[id];
  u = Unit{};
  u.id = static_cast<uint16_t>(id);
  u.kind = static_cast<uint8_t>(kind);
  u.level = 1;
  u.hp = u.maxHp = 20;
  u.attack = u.defence = u.magic = u.spirit = 3;
  u.monster.growthSeed = seed;
  if (State().UnitHighWater <= static_cast<uint32_t>(id)) State().UnitHighWater = id + 1;
  return u;
}

TEST_F(GrowthTest, AMonsterAlwaysGrowsTheSameWay) {
  Unit& a = Monster(1, KindSlime, 777);
  Unit& b = Monster(2, KindSlime, 777);
  // Both Slimes share seed 777; reseeding the shared generator before the second must not change
  // its gains.
  LevelUp(a, 5);
  KitSeedRandom(12345);  // whatever the generator held before
  LevelUp(b, 5);
  EXPECT_EQ(a.level, 6);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.maxHp, b.maxHp);
  EXPECT_EQ(a.attack, b.attack);
  EXPECT_EQ(a.defence, b.defence);
  EXPECT_EQ(a.mpMax, b.mpMax);
  EXPECT_EQ(Monster(3, KindZombie, 5).mpMax, 0);
  LevelUp(UnitById(3), 6);
  EXPECT_EQ(UnitById(3).mpMax, 0) << "zombies never gain magic points";
  EXPECT_EQ(UnitById(3).level, 7) << "zombies cap at level 7";
}

TEST_F(GrowthTest, OneKillGivesAtMostTwoLevelsAtTheEasiestDifficulty) {
  Unit& killer = Monster(1, KindZombie, 9);
  Unit& victim = PlaceUnit(2, 0, 5, 5, true);
  victim.kind = 41;
  victim.level = 90;
  const int hp = killer.hp;
  // A level-90 victim of kind 41 is worth many levels, yet the kill lifts the Zombie only from 1
  // to 3, with 1 experience over.
  GainExperience(killer, victim);
  EXPECT_EQ(killer.level, 3);
  EXPECT_EQ(killer.exp, 1);
  EXPECT_EQ(killer.hp, hp) << "level-ups from kills keep the current hit points";
  EXPECT_TRUE(killer.flags & StateLevelGlow);
  EXPECT_TRUE(LogHas("reached level 3 and can be trained"));
}

// A battle's field is no floor of the dungeon: the lines of a monster that
// grows there name none.
TEST_F(GrowthTest, InABattleTheLevelLinesNameNoFloor) {
  SetBattleMode(true);
  Unit& killer = Monster(1, KindZombie, 9);
  Unit& victim = PlaceUnit(2, 0, 5, 5, true);
  victim.kind = 41;
  victim.level = 90;
  GainExperience(killer, victim);
  // The first kill gives level 3 and LevelUp adds 3 more, so the second kill reaches the cap of 7.
  LevelUp(killer, 3);  // one level short of the Zombie's cap
  GainExperience(killer, victim);
  SetBattleMode(false);
  EXPECT_TRUE(LogHas("Zombie reached level 3 and can be trained"));
  EXPECT_TRUE(LogHas("Zombie reached its maximum level"));
  EXPECT_FALSE(LogHas("Floor"));
}

TEST_F(GrowthTest, AnEggStopsAtLevelTwoAndWaitsToHatch) {
  Unit& egg = Monster(1, KindDragonEgg, 3);
  // Both six-bit fields are 5 and the floor is 4, in the same packing the battle tests use;
  // becoming ready to hatch clears the post.
  egg.post = 5 | (5 << 6) | (4 << 12);
  Unit& victim = PlaceUnit(2, 0, 5, 5, true);
  victim.kind = 30;
  victim.level = 30;
  GainExperience(egg, victim);
  EXPECT_EQ(egg.level, 2);
  EXPECT_TRUE(HatchReady(egg));
  EXPECT_EQ(egg.post, 0);
  const uint16_t exp = egg.exp;
  GainExperience(egg, victim);
  EXPECT_EQ(egg.exp, exp) << "at its level cap a monster gains nothing";
  Hatch(egg);
  EXPECT_EQ(egg.kind, KindDragon);
  EXPECT_EQ(egg.level, 1);
}

TEST_F(GrowthTest, ResearchCountsTheNamedClassesAndUnlocksInOrder) {
  GameState& s = State();
  s.ResearchLevel = 1;  // Knight-Emblem: two Fighters, no second class
  CountResearchKill(20);
  EXPECT_EQ(s.ResearchKills[0], 0);
  for (int i = 0; i < 5; ++i) CountResearchKill(19);
  EXPECT_EQ(s.ResearchKills[0], 2) << "counting stops at the kills needed";
  // Completing the level zeroes its counters for the next one.
  EXPECT_EQ(CheckResearch(), 0);
  EXPECT_EQ(s.ResearchLevel, 2);
  EXPECT_EQ(s.ResearchKills[0], 0);
  EXPECT_TRUE(LogHas("Knight-Emblem can now be placed"));
  s.ResearchLevel = 4;  // Kris-Naga: 5 Fighters and 4 Thieves
  for (int i = 0; i < 5; ++i) CountResearchKill(19);
  CheckResearch();
  EXPECT_EQ(s.ResearchLevel, 4);
  for (int i = 0; i < 4; ++i) CountResearchKill(20);
  CheckResearch();
  EXPECT_EQ(s.ResearchLevel, 5);
  s.ResearchLevel = 33;  // the unnamed items are never researched
  CheckResearch();
  EXPECT_EQ(s.ResearchLevel, 33);
}

TEST_F(GrowthTest, TrainingOffersTwoDifferentChoicesAndApplies) {
  Unit& u = Monster(1, KindSlime, 4242);
  u.level = 3;
  ASSERT_TRUE(CanTrain(u));
  TrainingChoice offer[2], again[2];
  TrainingOffer(u, offer);
  // The second offer must match the first, so offers depend on the monster rather than on the
  // order of calls.
  TrainingOffer(u, again);
  EXPECT_NE(offer[0].type, offer[1].type);
  EXPECT_EQ(offer[0].type, again[0].type) << "the same monster is offered the same";
  EXPECT_EQ(offer[1].amount, again[1].amount);
  ApplyTraining(u, TrainingChoice{13, 2});
  EXPECT_EQ(u.monster.bonusAttack, 2);
  EXPECT_FALSE(CanTrain(u));
  // Training still applies after CanTrain turns false; type 1 sets skill bit 1.
  ApplyTraining(u, TrainingChoice{1, 1});
  EXPECT_TRUE(u.skills & 2u);
}

TEST_F(GrowthTest, BreedingMixesTheParents) {
  Unit& a = Monster(1, KindZombie, 10);
  Unit& b = Monster(2, KindSlime, 20);
  a.level = b.level = 7;
  SetTrainings(a, 2);
  SetTrainings(b, 2);
  a.monster.bonusHp = 200;
  b.monster.bonusHp = 100;
  ASSERT_EQ(BreedResultFor(a, b), 2);  // Zombie with Slime gives a Melt Zombie
  const int child = Breed(a, b, 2);
  ASSERT_GT(child, 0);
  const Unit& c = UnitById(child);
  // The child's seed is the sum 10 + 20 = 30. Bonus hp 200 + 100 saturates at 255, which adds to
  // the base 20 and the kind-2 hit points.
  EXPECT_EQ(c.monster.growthSeed, 30);
  EXPECT_EQ(c.monster.bonusHp, 255);
  EXPECT_EQ(c.maxHp, 20 + KindDefs[2].hp + 255);
}

TEST_F(GrowthTest, RankFollowsRenownAgainstTheScale) {
  GameState& s = State();
  s.Stats[StatRankScale] = 62500;
  s.Stats[StatDungeonRank] = 2085;
  s.Renown = 62500;
  // Renown must exceed the scale, not equal it, to become first; rank 1 also sets the dungeon-rank
  // stat and logs the news.
  EXPECT_EQ(RankUpdate(), 0);
  EXPECT_EQ(s.DisplayRank, 2) << "equal to the scale is not yet first";
  s.Renown = 62501;
  RankUpdate();
  EXPECT_EQ(s.DisplayRank, 1);
  EXPECT_EQ(s.Stats[StatDungeonRank], 1u);
  EXPECT_TRUE(LogHas("number 1 in the world"));
  // Renown caps at 999999, funds bottom out at 0 and essence caps at 9999.
  AddRenown(2000000);
  EXPECT_EQ(s.Renown, 999999);
  AddFunds(-50000);
  EXPECT_EQ(s.Funds, 0);
  AddEssence(50000);
  EXPECT_EQ(s.Essence, 9999);
}

}  // namespace
