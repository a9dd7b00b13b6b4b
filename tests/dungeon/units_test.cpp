/*
 * Tests unit creation and its derived stats, the garrison and party group trees, group membership,
 * marks, buying monsters and hero name text. The levelUp hook is replaced by CountLevelUps, so
 * each test can see how many level-ups creation asked for. BuildGroupTrees runs in SetUp, so every
 * test starts from the same 22 groups.
 */
#include <gtest/gtest.h>

#include <string>

#include "dungeon/content_tables.h"
#include "dungeon/dungeon_hooks.h"
#include "resources/options.h"
#include "tests/dungeon/dungeon_fixture.h"

namespace {
// -1 means the hook was never called; tests reset it before each creation they inspect.
int g_levelUps = -1;
// Besides recording the count, the hook raises the level, so a unit's final level reflects every
// level-up it was given.
void CountLevelUps(Unit& u, int times) {
  g_levelUps = times;
  u.level = static_cast<uint8_t>(u.level + times);
}
}  // namespace

class UnitsTest : public DungeonTest {
 protected:
  // Order matters: the base setup runs first, then the hooks are cleared so no earlier hook
  // survives, and only then is the counter installed.
  void SetUp() override {
    DungeonTest::SetUp();
    Hooks() = DungeonHooks{};
    Hooks().levelUp = CountLevelUps;
    g_levelUps = -1;
    BuildGroupTrees();
  }
  // Empty hooks are restored before the base teardown so the counter never outlives this suite.
  void TearDown() override {
    Hooks() = DungeonHooks{};
    DungeonTest::TearDown();
  }
};

// Garrisons hang under group 6 as ids 7 + floor, at depth 6, in slot floor. Parties hang under
// group 16 as ids 17 + floor, on the heroes' side. Id 23 is unused.
TEST_F(UnitsTest, GroupTreesHaveTwentyTwoGroupsInDepthFirstOrder) {
  const GameState& s = State();
  EXPECT_EQ(s.GarrisonParent, 6);
  EXPECT_EQ(s.PartyParent, 16);
  for (int floor = 0; floor < 6; ++floor) {
    const Group& garrison = GroupById(GarrisonGroup(floor));
    EXPECT_EQ(GarrisonGroup(floor), 7 + floor);
    EXPECT_EQ(GroupDepth(garrison), 6);
    EXPECT_EQ(GroupSlotInParent(garrison), floor);
    EXPECT_FALSE(garrison.info & GroupSideHeroes);
    const Group& party = GroupById(PartyGroup(floor));
    EXPECT_EQ(PartyGroup(floor), 17 + floor);
    EXPECT_TRUE(party.info & GroupSideHeroes);
    EXPECT_EQ(GroupSlotInParent(party), floor);
  }
  EXPECT_EQ(GroupCount(GroupById(1)), 1);
  EXPECT_EQ(GroupDepth(GroupById(3)), 2);
  EXPECT_EQ(GroupById(3).parent, 1);
  EXPECT_EQ(GroupById(23).id, 0);
}

// Ids 1 to kMaxUnitId are handed out in order. One more request returns 0 and leaves the state
// byte-identical. The high-water mark sits one above the highest live id, 107.
TEST_F(UnitsTest, CreateUnitFillsTheLowestFreeIdUntilNoneIsLeft) {
  for (int i = 1; i <= kMaxUnitId; ++i) ASSERT_EQ(CreateUnit(KindZombie, 0, 1), i);
  const GameState before = State();
  EXPECT_EQ(CreateUnit(KindSlime, 0, 1), 0);
  EXPECT_EQ(std::memcmp(&before, &State(), sizeof(GameState)), 0);
  EXPECT_EQ(State().UnitHighWater, 107u);

  // Freeing 106 and then 105 lowers the mark step by step, and the next creation reuses the gap at
  // 50.
  FreeUnit(UnitById(50));  // a gap: the high-water mark stays so loops still reach 106
  EXPECT_EQ(State().UnitHighWater, 107u);
  FreeUnit(UnitById(106));
  EXPECT_EQ(State().UnitHighWater, 106u);
  FreeUnit(UnitById(105));
  EXPECT_EQ(State().UnitHighWater, 105u);
  EXPECT_EQ(CreateUnit(KindSlime, 0, 1), 50);
}

// Stats come from the kind table: maxHp is hp + hp / 20 (hp 100 gives 105), mpMax is mp / 2, and
// halfSpeed is speed - speed / 2, which rounds up. A level-1 unit never calls the hook.
TEST_F(UnitsTest, CreateUnitTakesTheKindsBaseValues) {
  const int id = CreateUnit(KindJewelMaster, 1, 1);
  const Unit& u = UnitById(id);
  const KindDef& k = KindDefs[KindJewelMaster];
  EXPECT_TRUE(IsHero(u));
  EXPECT_EQ(u.maxHp, k.hp + k.hp / 20);
  EXPECT_EQ(u.mpMax, k.mp / 2);
  EXPECT_EQ(u.halfSpeed, k.speed - k.speed / 2);
  EXPECT_FLOAT_EQ(u.accel, k.speed * 0.25f);
  EXPECT_EQ(u.level, 1);
  EXPECT_EQ(g_levelUps, -1);

  const int egg = CreateUnit(KindDragonEgg, 0, 1);
  // With speed 0 the formula would give 0, yet halfSpeed reads 1.
  EXPECT_EQ(UnitById(egg).halfSpeed, 1);  // speed 0
  EXPECT_NE(UnitById(egg).monster.growthSeed, 0);
  EXPECT_FALSE(IsHero(UnitById(egg)));
  const int golem = CreateUnit(8, 0, 1);
  EXPECT_TRUE(UnitById(golem).flags & FlagHeavy);
}

// The level-ups requested are the level minus one, capped at 98. Level 150 and level 100 give the
// same 98 as level 99, and level 1 gives none.
TEST_F(UnitsTest, LevelsAboveNinetyNineGiveNinetyEightLevelUps) {
  struct Case {
    int level, levelUps;
  } cases[] = {{150, 98}, {100, 98}, {99, 98}, {2, 1}, {1, -1}};
  for (const Case& c : cases) {
    g_levelUps = -1;
    CreateUnit(19, 0, c.level);
    EXPECT_EQ(g_levelUps, c.levelUps) << "level " << c.level;
  }
}

// Each unit is freed again so the 60 creations never run out of ids.
TEST_F(UnitsTest, TheValkyrieIsAlwaysFemale) {
  for (int i = 0; i < 60; ++i) {
    const int id = CreateUnit(KindValkyrie, 0, 1);
    ASSERT_NE(id, 0);
    EXPECT_EQ(SexOf(UnitById(id)), 1u);
    EXPECT_TRUE(UnitById(id).hero.heroBits & HeroBitFemaleName);
    FreeUnit(UnitById(id));
  }
}

// Only the first kind-19 hero gets the first-hero bit and sets ProgressFirstHero. The low two boss
// bits follow the latest knight created, except in battle mode, where creating one leaves them
// alone.
TEST_F(UnitsTest, FirstHeroAndBossFlags) {
  const int first = CreateUnit(19, 0, 1);
  const int second = CreateUnit(19, 0, 1);
  EXPECT_TRUE(UnitById(first).hero.heroBits & HeroBitFirstHero);
  EXPECT_FALSE(UnitById(second).hero.heroBits & HeroBitFirstHero);
  EXPECT_TRUE(State().ProgressFlags & ProgressFirstHero);
  CreateUnit(KindGenreiKnight, 0, 1);
  EXPECT_EQ(State().BossFlags & 3u, BossGenreiAbout);
  CreateUnit(KindSpirialKnight, 0, 1);
  EXPECT_EQ(State().BossFlags & 3u, BossSpirialAbout);
  SetBattleMode(true);
  CreateUnit(KindGenreiKnight, 0, 1);
  EXPECT_EQ(State().BossFlags & 3u, BossSpirialAbout);
}

// With few kills, neither surname 1 nor a male given name 1 is ever chosen. After 51 kills at
// difficulty 2, a male given name 1 appears within 2000 tries and carries 2 + 5... 2 * 2 + 5 = 9
// bonus level-ups.
TEST_F(UnitsTest, RareNamesOnlyAfterFiftyKills) {
  bool sawRareGiven = false;
  for (int i = 0; i < 400; ++i) {
    const int id = CreateUnit(19, 0, 1);
    const Unit& u = UnitById(id);
    EXPECT_NE(u.hero.surname, 1);
    if (!(u.hero.heroBits & HeroBitFemaleName)) {
      EXPECT_NE(u.hero.givenName, 1);
    }
    FreeUnit(UnitById(id));
  }
  State().Stats[StatHeroesKilled] = 51;
  Options.optionFlags = WithDifficulty(Options.optionFlags, 2);
  for (int i = 0; i < 2000 && !sawRareGiven; ++i) {
    g_levelUps = -1;
    const int id = CreateUnit(19, 0, 1);
    const Unit& u = UnitById(id);
    if (!(u.hero.heroBits & HeroBitFemaleName) && u.hero.givenName == 1 && u.hero.surname != 1) {
      sawRareGiven = true;
      EXPECT_EQ(g_levelUps, 2 * 2 + 5);  // bonus levels d + 5
    }
    FreeUnit(UnitById(id));
  }
  // The global options are restored so later tests see the default difficulty.
  Options.optionFlags = kDefaultOptions.optionFlags;
  EXPECT_TRUE(sawRareGiven);
}

// Leaving shifts later members down one slot, clears the last slot, updates the moved units' slots
// and zeroes the leaver's group.
TEST_F(UnitsTest, LeaveGroupShiftsLaterMembersUp) {
  const int g = GarrisonGroup(2);
  int ids[3];
  for (int& id : ids) {
    id = CreateUnit(KindZombie, 0, 1);
    ASSERT_GE(JoinGroup(g, id), 0);
  }
  LeaveGroup(UnitById(ids[0]));
  const Group& group = GroupById(g);
  EXPECT_EQ(GroupCount(group), 2);
  EXPECT_EQ(group.members[0], ids[1]);
  EXPECT_EQ(group.members[1], ids[2]);
  EXPECT_EQ(group.members[2], 0);
  EXPECT_EQ(GroupSlotOf(UnitById(ids[2])), 1u);
  EXPECT_EQ(UnitById(ids[0]).group, 0);

  // A unit whose slot does not hold it only clears its own fields.
  Unit& stray = UnitById(ids[0]);
  stray.group = static_cast<uint16_t>(g);
  SetGroupSlot(stray, 1);
  LeaveGroup(stray);
  EXPECT_EQ(GroupCount(group), 2);
  EXPECT_EQ(group.members[1], ids[2]);
  EXPECT_EQ(stray.group, 0);
}

// Id 0 and free records are refused. Slots 0 to 7 fill in order and a ninth member is refused. A
// monster that joins a party takes the heroes' side.
TEST_F(UnitsTest, JoinGroupRefusals) {
  const int g = PartyGroup(0);
  EXPECT_EQ(JoinGroup(g, 0), -1);
  EXPECT_EQ(JoinGroup(g, 5), -1);  // free record
  for (int i = 0; i < 8; ++i) ASSERT_EQ(JoinGroup(g, CreateUnit(19, 0, 1)), i);
  EXPECT_EQ(JoinGroup(g, CreateUnit(19, 0, 1)), -1);
  const int monster = CreateUnit(KindSlime, 0, 1);
  JoinGroup(PartyGroup(1), monster);
  EXPECT_TRUE(IsHero(UnitById(monster)));  // the side comes from the group
}

// Mark 1 raises a zombie's maxHp from 20 to 60. Giving it to b moves it, returning a to 20 and
// cutting its hp down to match. Mark 2 is counted separately, and the grades differ: 1 for a, 2
// for b.
TEST_F(UnitsTest, MarksMoveMaximumHitPoints) {
  const int a = CreateUnit(KindZombie, 0, 1), b = CreateUnit(KindZombie, 0, 1);
  GiveMark(UnitById(a), 1);
  EXPECT_EQ(UnitById(a).maxHp, 60);
  GiveMark(UnitById(b), 1);  // the boss mark moves
  EXPECT_EQ(RankMarkOf(UnitById(a)), 0u);
  EXPECT_EQ(UnitById(a).maxHp, 20);
  EXPECT_EQ(UnitById(a).hp, 20);
  EXPECT_EQ(MarkHolder(), b);
  GiveMark(UnitById(a), 2);
  EXPECT_EQ(CountMark2(), 1);
  EXPECT_EQ(Grade(UnitById(a)), 1);
  EXPECT_EQ(Grade(UnitById(b)), 2);
}

// A zombie costs 4 funds and 1 essence. A refused purchase reports message 160 and takes nothing.
// One zombie plus six slimes reach the cap of 7 for one unlocked floor, and the eighth is refused
// with message 355.
TEST_F(UnitsTest, BuyingAMonster) {
  GameState& s = State();
  s.UnlockedFloors = 1;
  s.Funds = 5;
  s.Essence = 5;
  int message = -1;
  const int id = BuyMonster(KindZombie, &message);
  ASSERT_NE(id, 0);
  EXPECT_EQ(message, 0);
  EXPECT_EQ(s.Funds, 1);
  EXPECT_EQ(s.Essence, 4);
  EXPECT_EQ(BuyMonster(KindZombie, &message), 0);
  EXPECT_EQ(message, 160);
  EXPECT_EQ(s.Funds, 1);
  s.Funds = 999;
  s.Essence = 999;
  for (int i = 0; i < 6; ++i) ASSERT_NE(BuyMonster(KindSlime, &message), 0);
  EXPECT_EQ(BuyMonster(KindSlime, &message), 0);  // 7 per unlocked floor
  EXPECT_EQ(message, 355);
}

// The given name and surname are joined by a space. A female given name that is out of range
// prints "?" instead of being read.
TEST_F(UnitsTest, HeroNameTextJoinsGivenNameAndSurname) {
  Unit u{};
  u.hero.givenName = 0;
  u.hero.surname = 2;
  char text[64];
  HeroNameText(u, text, sizeof text);
  EXPECT_EQ(std::string(text), std::string(MaleNameTable[0]) + " " + SurnameTable[2]);
  u.hero.heroBits = HeroBitFemaleName;
  u.hero.givenName = 200;  // damaged save: no out-of-range read
  HeroNameText(u, text, sizeof text);
  EXPECT_EQ(std::string(text), std::string("? ") + SurnameTable[2]);
}
