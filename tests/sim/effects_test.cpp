/*
 * Checks the effect list and the ticker. Freed slots are reused, freeing the last slot shrinks the
 * count by one, and a full list refuses a spawn with -1. Projectiles either strike through the
 * handler set with SetEffectStrikeHandler or are freed without striking once they leave the floor.
 */
#include "sim/effects.h"

#include <cstring>

#include "tests/sim/sim_fixture.h"

namespace {

class EffectsTest : public SimTest {};

// A global counter, so each test that counts strikes zeroes it first.
int g_strikes = 0;
void CountStrike(const EffectEntry&) { ++g_strikes; }

TEST_F(EffectsTest, FreedEntriesAreReusedAndOnlyTheLastShrinksTheCount) {
  // The fifth argument is the lifetime: 3, 5 and 20 updates, filling slots 0 to 2.
  const int a = SpawnEffect(100, 100, 1, 0, 3, 0);
  const int b = SpawnEffect(100, 100, 1, 0, 5, 0);
  const int c = SpawnEffect(100, 100, 1, 0, 20, 0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(c, 2);
  UpdateEffects(0);
  UpdateEffects(0);
  UpdateEffects(0);  // the first one ends
  EXPECT_EQ(State().EffectCount, 3u);
  // Slot 0 is free after three updates, so this spawn reuses it instead of taking slot 3.
  EXPECT_EQ(SpawnEffect(50, 50, 2, 0, 4, 0), a);
  for (int i = 0; i < 6; ++i) UpdateEffects(0);
  EXPECT_EQ(State().EffectList[b].lifetime, 0);
  EXPECT_EQ(State().EffectCount, 3u);
  for (int i = 0; i < 11; ++i) UpdateEffects(0);
  EXPECT_EQ(State().EffectList[c].lifetime, 0);
  EXPECT_EQ(State().EffectCount, 2u) << "freeing the last entry shrinks the count by one only";
}

TEST_F(EffectsTest, ProjectilesStrikeAtTheEndOrVanishOffTheFloor) {
  SetEffectStrikeHandler(CountStrike);
  Unit& caster = PlaceUnit(1, 0, 5, 5, true);
  g_strikes = 0;
  SpawnProjectile(caster, 300, 80, 10, 1, 56);
  UpdateEffects(0);
  EXPECT_EQ(g_strikes, 1) << "a lifetime of 1 strikes on the first update";
  // With -400 in place of 300, it leaves the floor before its 20 updates are spent.
  SpawnProjectile(caster, -400, 80, 60, 20, 56);
  for (int i = 0; i < 10; ++i) UpdateEffects(0);
  EXPECT_EQ(g_strikes, 1) << "off the floor it is freed without striking";
  EXPECT_EQ(State().EffectCount, 0u);
  SpawnProjectile(caster, 300, 80, 10, 1, 56);
  UpdateEffects(1);
  EXPECT_EQ(g_strikes, 1) << "paused projectiles wait";
  // The caster ends with recovery 10 and cooldown 4, the same values CastAt leaves in the combat
  // tests.
  EXPECT_EQ(caster.recovery, 10);
  EXPECT_EQ(caster.cooldown, 4);
}

TEST_F(EffectsTest, AFullListDropsTheSpawn) {
  for (int i = 0; i < kEffectSlots; ++i) ASSERT_GE(SpawnEffect(10, 10, 0, 0, 50, 0), 0);
  EXPECT_EQ(SpawnEffect(10, 10, 0, 0, 50, 0), -1);
  EXPECT_EQ(State().EffectCount, static_cast<uint32_t>(kEffectSlots));
}

TEST_F(EffectsTest, TickerTimesFollowTheTextAndTheSpeed) {
  ClearTicker();
  std::strcpy(Ticker().lines[13], "0123456789");
  EXPECT_EQ(TickerAdd(13, 80, 1), 0);
  EXPECT_EQ(Ticker().entries[13].timer, 54);
  EXPECT_EQ(Ticker().entries[13].boxWidth, 96);
}

}  // namespace
