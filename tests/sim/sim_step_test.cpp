/*
 * Tests the per-step simulation routines on the shared SimTest fixture: essence creep and effect
 * ageing in SimStep, the revival countdown in RestStep, the cooldown and slow healing in
 * UnitTimersStep, and the gift egg grant. Each test writes fields of State() or ::Run().SimTick
 * directly and then calls one step function. The tick value set before a call decides which
 * periodic work that step does.
 */
#include "sim/sim_step.h"

#include <string>

#include "sim/effects.h"

#include "tests/sim/sim_fixture.h"

namespace {

class SimStepTest : public SimTest {};

TEST_F(SimStepTest, EssenceCreepsUpToTenOnly) {
  GameState& s = State();
  s.Essence = 9;
  ::Run().SimTick = 149;
  SimStep();
  EXPECT_EQ(s.Essence, 10);
  ::Run().SimTick = 299;
  SimStep();
  EXPECT_EQ(s.Essence, 10);
}

TEST_F(SimStepTest, ADownedMonsterRevivesOnlyFromARunningCountdown) {
  DrawFloor(0, {"####", "#..#", "####"});
  GameState& s = State();
  s.Essence = 5;
  Unit& counting = PlaceUnit(1, 0, 1, 1, false);
  counting.kind = KindZombie;
  counting.hp = 0;
  counting.maxHp = 50;
  counting.cooldown = 16;
  Unit& stopped = PlaceUnit(2, 0, 2, 1, false);
  stopped.kind = KindZombie;
  stopped.hp = 0;
  stopped.cooldown = 0;
  uint32_t t = 1;
  // The loop stops on the first step after hp leaves 0, with t one past the reviving step, which
  // is why t - 1 is compared below.
  for (; t <= 600 && counting.hp == 0; ++t) RestStep(counting, t);
  // Worked figure: a cooldown of 16, lowered once every sixth step, reaches zero after 16 x 6 = 96
  // steps.
  EXPECT_EQ(t - 1, 96u) << "16 counted down by 1 every sixth step";
  for (t = 1; t <= 600; ++t) RestStep(stopped, t);
  // The zombie with a running countdown revives with 5 hp of its 50 max, and essence drops from 5
  // to 4. The zombie whose cooldown was already 0 stays at 0 hp through all 600 steps.
  EXPECT_EQ(counting.hp, 5);
  EXPECT_EQ(s.Essence, 4);
  EXPECT_EQ(stopped.hp, 0);
}

TEST_F(SimStepTest, WoundsHealSlowlyWhileTimersRun) {
  DrawFloor(0, {"####", "#..#", "####"});
  Unit& u = PlaceUnit(1, 0, 1, 1, true);
  u.hp = 5;
  u.maxHp = 10;
  u.cooldown = 3;
  for (int i = 0; i < 3; ++i) {
    ++::Run().SimTick;
    // A cooldown of 3 keeps the unit busy (result 1) for exactly three steps.
    EXPECT_EQ(UnitTimersStep(u), 1) << "busy while the cooldown runs";
  }
  ++::Run().SimTick;
  // On the fourth step the timer is spent and the unit reports idle (0).
  EXPECT_EQ(UnitTimersStep(u), 0);
  for (int i = 0; i < 150; ++i) {
    ++::Run().SimTick;
    UnitTimersStep(u);
  }
  EXPECT_EQ(u.hp, 6);  // one point every 150 steps for a hero
}

TEST_F(SimStepTest, EffectsAgeOnceAStep) {
  // After two steps, lifetime is 1 and age is 2, so each SimStep moves each by one. The third step
  // removes the effect and EffectCount drops to 0.
  const int n = SpawnEffect(100, 100, 12, 0, 3, 0);
  SimStep();
  SimStep();
  EXPECT_EQ(State().EffectList[n].lifetime, 1);
  EXPECT_EQ(State().EffectList[n].age, 2);
  SimStep();
  EXPECT_EQ(State().EffectCount, 0u);
}

TEST_F(SimStepTest, TheGiftEggIsAnnouncedWithItsId) {
  const int id = GrantGiftEgg();
  ASSERT_GT(id, 0);
  EXPECT_EQ(UnitById(id).kind, KindDragonEgg);
  EXPECT_TRUE(LogHas("You received a Dragon Egg as a gift (unit " + std::to_string(id) + ")"));
  EXPECT_TRUE(sounds.Played("DATA\\aube.ogg"));
}

}  // namespace
