#include "sim/waves.h"

#include "sim/renown.h"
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
  static int PartyMembers() {
    int n = 0;
    for (int slot = 0; slot < kPartySlots; ++slot) n += GroupCount(GroupById(PartyGroup(slot)));
    return n;
  }
};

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
  EXPECT_EQ(PartyLevel(41, 0, 0, 0), 1);
  EXPECT_EQ(UnitWorth(19, 1), 1);
}

TEST_F(WaveTest, APartyWithNobodyPlacedWaitsAgain) {
  // Monsters on every cell around the entrance leave no room.
  int id = 1;
  for (int y = 2; y <= 4; ++y)
    for (int x = 32; x <= 34; ++x) OccupyCell(PlaceUnit(id++, 0, x, y, false), false);
  const int classes[5] = {19, 19, 19, 19, 19};
  const int group = FormParty(100, 3, classes, 2000, 10);
  ASSERT_GT(group, 0);
  EXPECT_EQ(GroupCount(GroupById(group)), 3);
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
  EXPECT_EQ(State().FloorCounters[0][1], 4);
  EXPECT_TRUE(LogHas("A party of 4 heroes entered"));
  // The class introduced is the last new one to enter (a Thief).
  EXPECT_TRUE(State().Stats[StatClassesMet] & (1u << (20 - 19)));
}

}  // namespace

namespace {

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

}  // namespace
