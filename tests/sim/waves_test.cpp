/*
 * Tests party arrival through WaveStep, FormParty and PartyEnter, and the formulas behind wave
 * size. The floor has open cells only at columns 31 to 37 in rows 2 to 4, so blocking columns 32
 * to 34 there blocks the entrance. PartyMembers totals the members of every party slot so each
 * test can see a party appear. Other tests cover the boss cycle: ClassCeiling allows bosses, a
 * boss party enters, its death completes the game, and a cooldown runs out. Ticks advance by 2 so
 * each WaveStep runs on an even step, where the schedule advances.
 */
#include "sim/waves.h"

#include "sim/combat.h"
#include "sim/renown.h"
#include "sim/sim_step.h"
#include "tests/sim/sim_fixture.h"

namespace {

class WaveTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    DrawFloor(0, {"######################################",
                  "######################################",
                  "###############################.......",
                  "###############################.......",
                  "###############################.......",
                  "######################################"});
  }
  // Counts members across all kPartySlots party groups, so a party in any slot shows up as growth.
  static int PartyMembers() {
    int n = 0;
    for (int slot = 0; slot < kPartySlots; ++slot) n += GroupCount(GroupById(PartyGroup(slot)));
    return n;
  }
};

// Once the first hero has arrived, a new party may only appear on a WaveTick that is a multiple of
// 30.
TEST_F(WaveTest, AfterTheFirstHeroPartiesFormOnlyEveryThirtyScheduleTicks) {
  State().ProgressFlags |= ProgressFirstHero;
  for (int i = 0; i < 400; ++i) {
    ::Run().SimTick += 2;
    const int before = PartyMembers();
    WaveStep();
    if (PartyMembers() > before) {
      EXPECT_EQ(State().WaveTick % 30, 0u);
    }
  }
  EXPECT_GT(PartyMembers(), 0);
}

TEST_F(WaveTest, TheFirstPartyOfANewGameIsOneHero) {
  for (int i = 0; i < 10 && PartyMembers() == 0; ++i) {
    ::Run().SimTick += 2;
    WaveStep();
  }
  EXPECT_EQ(PartyMembers(), 1);
  // The lone hero is class 19 at level 1, and a class 19 unit of level 1 is worth 1.
  EXPECT_EQ(PartyLevel(41, 0, 0, 0), 1);
  EXPECT_EQ(UnitWorth(19, 1), 1);
}

// The tutorial shows the party list as soon as the first party arrives at
// the gate, not once its hero has reached the treasure.
TEST_F(WaveTest, TheTutorialTurnsToThePartyListAsTheFirstPartyArrives) {
  // TutorialStep 3 advances to 4 when the first party arrives. A later FormParty with step 3 set
  // again must leave it at 3.
  State().TutorialStep = 3;
  for (int i = 0; i < 10 && PartyMembers() == 0; ++i) {
    ::Run().SimTick += 2;
    WaveStep();
  }
  ASSERT_EQ(PartyMembers(), 1);
  EXPECT_EQ(State().TutorialStep, 4);
  State().TutorialStep = 3;
  const int classes[5] = {19, 19, 19, 19, 19};
  ASSERT_GT(FormParty(100, 1, classes, 2000, 10), 0);
  EXPECT_EQ(State().TutorialStep, 3) << "only the first hero of the game moves it on";
}

TEST_F(WaveTest, APartyWithNobodyPlacedWaitsAgain) {
  // Monsters on every cell around the entrance leave no room.
  int id = 1;
  // Nine monsters fill the 3 x 3 block at columns 32 to 34, rows 2 to 4, leaving the party nowhere
  // to stand.
  for (int y = 2; y <= 4; ++y)
    for (int x = 32; x <= 34; ++x) OccupyCell(PlaceUnit(id++, 0, x, y, false), false);
  const int classes[5] = {19, 19, 19, 19, 19};
  const int group = FormParty(100, 3, classes, 2000, 10);
  ASSERT_GT(group, 0);
  EXPECT_EQ(GroupCount(GroupById(group)), 3);
  // PartyEnter still returns 0 here, but it removes all three heroes, marks the group
  // GroupWaitingOutside, and leaves the floor counter at 0.
  EXPECT_EQ(PartyEnter(group), 0);
  EXPECT_EQ(GroupCount(GroupById(group)), 0);
  EXPECT_TRUE(GroupById(group).state & GroupWaitingOutside);
  EXPECT_EQ(State().FloorCounters[0][1], 0);
}

TEST_F(WaveTest, AnEnteringPartyStandsInFormationAroundTheEntrance) {
  const int classes[5] = {19, 20, 20, 20, 20};
  const int group = FormParty(100, 4, classes, 2000, 10);
  ASSERT_EQ(PartyEnter(group), 0);
  EXPECT_EQ(GroupCount(GroupById(group)), 4);
  EXPECT_FALSE(GroupById(group).state & GroupWaitingOutside);
  // Floor 0's counter at index 1 tracks the four heroes placed.
  EXPECT_EQ(State().FloorCounters[0][1], 4);
  EXPECT_TRUE(LogHas("A party of 4 heroes entered"));
  // The class introduced is the last new one to enter (a Thief).
  EXPECT_TRUE(State().Stats[StatClassesMet] & (1u << (20 - 19)));
}

}  // namespace

namespace {

// The ceiling rises from 39 to 41 only at rank 1 with BossCooldown 0 and no boss about. Rank 5, a
// cooldown of 3, or BossGenreiAbout each keep it at 39.
TEST_F(WaveTest, BossesComeOnlyToADungeonAtRankOne) {
  GameState& s = State();
  s.Stats[StatDungeonRank] = 5;
  EXPECT_EQ(ClassCeiling(), 39);
  s.Stats[StatDungeonRank] = 1;
  EXPECT_EQ(ClassCeiling(), 41);
  s.BossCooldown = 3;
  EXPECT_EQ(ClassCeiling(), 39);
  s.BossCooldown = 0;
  s.BossFlags = BossGenreiAbout;
  EXPECT_EQ(ClassCeiling(), 39);
}

TEST_F(WaveTest, ABossPartyBeforeTheEndingIsEightStrongWithTheBestBlade) {
  const int classes[5] = {KindGenreiKnight, 30, 31, 32, 33};
  // Asked for 2 members, the boss party still forms with 8: a level 60 leader carrying equipment
  // 28 and seven members above level 19.
  const int group = FormParty(5000, 2, classes, 70000, 80);
  ASSERT_GT(group, 0);
  const Group& party = GroupById(group);
  EXPECT_EQ(GroupCount(party), 8);
  const Unit& leader = UnitById(party.members[0]);
  EXPECT_EQ(leader.level, 60);  // difficulty 0
  EXPECT_EQ(leader.equipment, 28);
  EXPECT_TRUE(State().BossFlags & BossGenreiAbout);
  for (int i = 1; i < 8; ++i) EXPECT_GT(UnitById(party.members[i]).level, 19);
}

// Trace for renown 3000, worth 30, f 2: g = 3000 + 2 x (1000 + 300) = 5600 and h = 30 + 2 x (10 +
// 1) = 52. Parties = 5600/3000 + 1 + 1 = 3. Members = 5600/850 + 1 = 7, plus 1 for h > 1 and 2 for
// f gives 10, plus 1 for g >= 300 gives 11, which is under h, so it is not capped.
TEST_F(WaveTest, LimitsFollowRenownTreasureAndDifficulty) {
  struct Case {
    int renown, worth, f;
    bool extraMember;
    int g, h, parties, members;
  };
  // g = R + f (R/3 + 300), h = W + f (W/3 + 1); parties g/3000 + 1 (+1 from
  // g 1000); members g/850 + 1, + (h > 1) + f when g >= 1, +1 on the 70% draw,
  // +1 from g 300, and above 5 no more than h.
  for (const Case c : {Case{0, 0, 0, false, 0, 0, 1, 1}, Case{0, 5, 0, true, 0, 5, 1, 2},
                       Case{1000, 5, 0, true, 1000, 5, 2, 5}, Case{4000, 3, 0, true, 4000, 3, 3, 3},
                       Case{3000, 30, 2, false, 5600, 52, 3, 11}, Case{0, 0, 4, false, 1200, 4, 2, 4}}) {
    SCOPED_TRACE(testing::Message() << c.renown << " " << c.worth << " f" << c.f);
    // The renown 4000 case shows the cap: members reach 8, which is above 5, so they are capped at
    // h = 3.
    const WaveLimits w = ComputeWaveLimits(c.renown, c.worth, c.f, c.extraMember);
    EXPECT_EQ(w.g, c.g);
    EXPECT_EQ(w.h, c.h);
    EXPECT_EQ(w.parties, c.parties);
    EXPECT_EQ(w.members, c.members);
  }
}

TEST_F(WaveTest, AllowanceAndClassTopFollowTheTreasure) {
  struct Allowance {
    int h, extra, allowance;
  };
  // These pairs match (h + extra) x 1.4 rounded down, with 1 when both are 0. For example, 50 + 1
  // = 51 gives 71.
  for (const Allowance c : {Allowance{0, 0, 1}, Allowance{5, 0, 7}, Allowance{10, 0, 14}, Allowance{50, 1, 71},
                            Allowance{100, 3, 144}})
    EXPECT_EQ(WaveAllowance(c.h, c.extra), c.allowance) << c.h << "+" << c.extra;
  struct Top {
    int g, allowance;
    bool high;
    int ceiling, top;
  };
  // 19 + g/2000 (+1 on a high draw); from 21 on lowered until 3 x (n - 19)
  // fits the allowance; then capped.
  for (const Top c : {Top{0, 100, true, 41, 19}, Top{1999, 100, true, 41, 20}, Top{10000, 100, false, 41, 24},
                      Top{10000, 9, true, 41, 22}, Top{10000, 2, false, 41, 19}, Top{80000, 1000, true, 39, 39},
                      Top{80000, 1000, true, 41, 41}})
    EXPECT_EQ(WaveClassTop(c.g, c.allowance, c.high, c.ceiling), c.top) << c.g << " " << c.allowance;
}

// At rank 1 with the entrance blocked, the boss party is turned away. All three boss flags clear,
// and the ceiling returns to 41 so boss waves can form again.
TEST_F(WaveTest, ABossTurnedAwayAtAFullEntranceLetsBossWavesComeAgain) {
  GameState& s = State();
  s.Stats[StatDungeonRank] = 1;
  int id = 20;
  for (int y = 2; y <= 4; ++y)
    for (int x = 32; x <= 34; ++x) OccupyCell(PlaceUnit(id++, 0, x, y, false), false);
  const int classes[5] = {KindGenreiKnight, 30, 31, 32, 33};
  const int group = FormParty(5000, 2, classes, 70000, 80);
  ASSERT_GT(group, 0);
  EXPECT_EQ(ClassCeiling(), 39) << "a boss is about";
  EXPECT_EQ(PartyEnter(group), 0);
  EXPECT_EQ(GroupCount(GroupById(group)), 0);
  EXPECT_EQ(s.BossFlags & (BossGenreiAbout | BossSpirialAbout | BossPartyInside), 0u);
  EXPECT_EQ(ClassCeiling(), 41);
}

// The boss's death leaves only BossCompletion set and a cooldown of 255. The next SimStep returns
// 1, marks the game completed, and saves.
TEST_F(WaveTest, ABossDeathCompletesTheGameOnceAndTheCooldownRunsOut) {
  GameState& s = State();
  s.Stats[StatDungeonRank] = 1;
  const int classes[5] = {KindGenreiKnight, 30, 31, 32, 33};
  const int group = FormParty(5000, 2, classes, 70000, 80);
  ASSERT_EQ(PartyEnter(group), 0);
  EXPECT_TRUE(s.BossFlags & BossPartyInside);
  Unit& boss = UnitById(GroupById(group).members[0]);
  ApplyDamage(nullptr, boss, 32000, 0);
  EXPECT_EQ(s.BossFlags, static_cast<uint32_t>(BossCompletion));
  EXPECT_EQ(s.BossCooldown, 255);
  EXPECT_TRUE(LogHas("Genrei Knight is gone from the dungeon"));
  EXPECT_EQ(SimStep(), 1);
  EXPECT_EQ(s.BossFlags, 0u);
  EXPECT_TRUE(s.CompletedBits & kCompletedBit);
  EXPECT_TRUE(LogHas("the dungeon is completed"));
  EXPECT_TRUE(LogHas("game saved"));

  // One cooldown point every 12 schedule ticks (even steps only).
  s.BossCooldown = 2;
  s.WaveTick = 0;
  ::Run().SimTick = 1000;
  // Ticks step by 2, so each WaveStep falls on an even step. Twelve steps take off one cooldown
  // point, and 24 steps clear the cooldown of 2.
  for (int i = 0; i < 24; ++i) {
    if (i == 12) {
      EXPECT_EQ(s.BossCooldown, 1);
      EXPECT_EQ(ClassCeiling(), 39);
    }
    ::Run().SimTick += 2;
    WaveStep();
  }
  EXPECT_EQ(s.BossCooldown, 0);
  EXPECT_EQ(ClassCeiling(), 41);

  // After the ending a boss carries a drawn blade and is at least level 60;
  // its death no longer ends the game.
  const int classes2[5] = {KindSpirialKnight, 30, 31, 32, 33};
  bool otherBlade = false;
  // Over ten post-ending boss parties, the knight is at least level 60 and its equipment lies
  // within 8 to 28, never 17 or 19. At least one draw must differ from 28, and the death never
  // sets BossCompletion.
  for (int n = 0; n < 10; ++n) {
    const int again = FormParty(5000, 2, classes2, 70000, 80);
    ASSERT_GT(again, 0);
    Unit& knight = UnitById(GroupById(again).members[0]);
    EXPECT_GE(knight.level, 60);
    EXPECT_GE(knight.equipment, 8);
    EXPECT_LE(knight.equipment, 28);
    EXPECT_NE(knight.equipment, 17);
    EXPECT_NE(knight.equipment, 19);
    otherBlade |= knight.equipment != 28;
    knight.hp = 1;
    ApplyDamage(nullptr, knight, 5, 0);
    EXPECT_EQ(s.BossFlags & BossCompletion, 0u);
    while (GroupCount(GroupById(again)) > 0) FreeUnit(UnitById(GroupById(again).members[0]));
  }
  EXPECT_TRUE(otherBlade);
}

TEST_F(WaveTest, ANewPartyMustBeWorthMoreThanThePartiesAlreadyAbout) {
  // Renown 1000 allows two parties; one waits outside with a Fighter of level
  // 5, worth (0 + 1)(0.5 + 0.6) = 1. With no treasure the allowance is 1 and
  // no second party forms; treasure worth 10 allows (10 + R(1)) x 1.4.
  for (const int worth : {0, 10}) {
    SCOPED_TRACE(worth);
    SetUp();
    GameState& s = State();
    s.Renown = 1000;
    s.TreasureWorth = static_cast<uint16_t>(worth);
    const int classes[5] = {19, 19, 19, 19, 19};
    // The first party has one Fighter raised to level 5, so PartyForce reports 1.
    const int first = FormParty(1, 1, classes, 0, 0);
    ASSERT_GT(first, 0);
    UnitById(GroupById(first).members[0]).level = 5;
    s.ProgressFlags &= ~ProgressFirstHero;  // every schedule tick considers a party
    EXPECT_EQ(PartyForce(), 1);
    int parties = 0;
    for (int i = 0; i < 150; ++i) {
      ::Run().SimTick += 2;
      WaveStep();
      parties = 0;
      // Counts occupied party slots, not heroes, after each step. Only the value from the last
      // step is checked.
      for (int slot = 0; slot < kPartySlots; ++slot) parties += GroupCount(GroupById(PartyGroup(slot))) > 0;
    }
    EXPECT_EQ(parties, worth == 0 ? 1 : 2);
  }
}

}  // namespace
