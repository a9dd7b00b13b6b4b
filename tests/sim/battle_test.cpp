// Battle mode: the line-up, the hero armies, the army forces, the stage rules,
// and a whole battle giving the dungeon back as it was.
#include <cstring>
#include <memory>
#include <vector>

#include "dungeon/content_tables.h"
#include "resources/options.h"
#include "sim/battle.h"
#include "sim/combat.h"
#include "sim/path.h"
#include "sim/renown.h"
#include "sim/sim_common.h"
#include "sim/sim_script.h"
#include "tests/sim/sim_fixture.h"

namespace {

class BattleTest : public SimTest {
 protected:
  // Floor 0 is filled and bound before each test; TearDown leaves battle mode and sets difficulty
  // back to 0, so a test that changed either cannot leak into the next.
  void SetUp() override {
    SimTest::SetUp();
    FillFloor(0, -40);
    BindCurrentFloor(0);
  }
  void TearDown() override {
    SetBattleMode(false);
    Options.optionFlags = WithDifficulty(Options.optionFlags, 0);
    SimTest::TearDown();
  }
  // A reserve monster; post floor -1 means no post.
  static Unit& Monster(int kind, int postFloor) {
    const int id = CreateUnit(kind, 0, 1);
    EXPECT_NE(id, 0);
    Unit& u = UnitById(id);
    // Both six-bit fields are set to 10 with the floor from bit 12 up, so every posted monster
    // here shares one cell position on its floor.
    if (postFloor >= 0) u.post = static_cast<uint16_t>(10 | 10 << 6 | postFloor << 12);
    return u;
  }
  // Takes only live units (nonzero id) that carry FlagBattle, on the chosen side; the pointers
  // point into the state's unit table.
  static std::vector<const Unit*> InBattle(bool heroes) {
    std::vector<const Unit*> units;
    for (const Unit& u : State().UnitTable)
      if (u.id && (u.flags & FlagBattle) && IsHero(u) == heroes) units.push_back(&u);
    return units;
  }
};

TEST_F(BattleTest, StagesGrowTheArmyToItsCapsAndRaiseTheDifficultyAtThirtyFortyFifty) {
  struct Case {
    int stage, count, topClass, topLevel, topItem, difficulty;
  };
  // Rows are stage, army size, top class, top level, top item and difficulty. The size reaches its
  // cap of 64 by stage 22, the top level is 2 * stage + 1 (stage 80 gives 161), and the top item
  // is stage + 1 up to 32. Difficulty is 1 below stage 30, 2 from 30, 3 from 40 and 4 from 50 on.
  for (const Case c : {Case{1, 11, 20, 3, 2, 1}, Case{22, 64, 41, 45, 23, 1}, Case{29, 64, 41, 59, 30, 1},
                       Case{30, 64, 41, 61, 31, 2}, Case{39, 64, 41, 79, 32, 2}, Case{40, 64, 41, 81, 32, 3},
                       Case{50, 64, 41, 101, 32, 4}, Case{80, 64, 41, 161, 32, 4}}) {
    SCOPED_TRACE(c.stage);
    const StageArmy a = StageParameters(c.stage);
    EXPECT_EQ(a.count, c.count);
    EXPECT_EQ(a.topClass, c.topClass);
    EXPECT_EQ(a.topLevel, c.topLevel);
    EXPECT_EQ(a.topItem, c.topItem);
    EXPECT_EQ(StageDifficulty(c.stage), c.difficulty);
  }
}

TEST_F(BattleTest, TheArmyLinesUpByPostFloorFromTheCentreOutAndEggsStayBehind) {
  SetBattleMode(true);
  Unit& a = Monster(KindZombie, 0);
  Unit& b = Monster(KindZombie, 0);
  Unit& c = Monster(KindZombie, 0);
  Unit& deep = Monster(KindSlime, 4);
  Unit& unposted = Monster(KindSlime, -1);
  Unit& egg = Monster(KindDragonEgg, 5);
  Unit& fallen = Monster(KindZombie, 0);
  fallen.hp = 0;
  // The three floor-0 Zombies fill row 18 from column 19 outward, two columns apart, first to the
  // left and then to the right; the floor-4 Slime goes to row 22 and the unposted one to row 23.
  PlaceArmy();
  const auto cell = [](const Unit& u) { return std::pair(UnitCellX(u), UnitCellY(u)); };
  EXPECT_EQ(cell(a), std::pair(19, 18));
  EXPECT_EQ(cell(b), std::pair(17, 18));
  EXPECT_EQ(cell(c), std::pair(21, 18));
  EXPECT_EQ(cell(deep), std::pair(19, 22));
  EXPECT_EQ(cell(unposted), std::pair(19, 23));
  EXPECT_FALSE(egg.flags & FlagBattle);
  EXPECT_FALSE(fallen.flags & FlagBattle);
  EXPECT_EQ(InBattle(false).size(), 5u);
  // Only the five units that lined up add to the force, so the egg and the fallen Zombie count for
  // nothing.
  EXPECT_EQ(::Run().MonsterArmyForce, UnitForce(a) + UnitForce(b) + UnitForce(c) + UnitForce(deep) + UnitForce(unposted));
  EXPECT_GT(a.heading, 2.9f);  // monsters face up the field
  EXPECT_TRUE(sounds.Played("DATA\\sensin.ogg"));
}

TEST_F(BattleTest, TheLargestHeroArmyAlwaysFitsAtTheTopWithoutPotions) {
  SetBattleMode(true);
  // Sixty-four heroes, the cap that StageParameters reaches, must all land in rows 3 to 8.
  SpawnHeroArmy(64, 41, 60, 32);
  const std::vector<const Unit*> heroes = InBattle(true);
  ASSERT_EQ(heroes.size(), 64u);
  int force = 0;
  for (const Unit* h : heroes) {
    EXPECT_GE(UnitCellY(*h), 3);
    EXPECT_LE(UnitCellY(*h), 8);
    EXPECT_GE(h->kind, 36);
    EXPECT_GE(h->level, 55);
    // Category 2 is the potion category that the test name rules out; heroes may still carry other
    // items or none.
    EXPECT_TRUE(h->equipment == 0 || ItemDefs[h->equipment].category != 2) << "item " << int(h->equipment);
    force += UnitForce(*h);
  }
  EXPECT_EQ(::Run().HeroArmyForce, force);
  // No boss knight made in battle mode opens the boss waves' flags.
  EXPECT_EQ(State().BossFlags, 0u);
  EXPECT_TRUE(sounds.Played("DATA\\war_atk.ogg"));
}

TEST_F(BattleTest, AKillMarksItsArmyAndOnlyMarkedForcesAreRecomputed) {
  SetBattleMode(true);
  Unit& m = Monster(KindZombie, 0);
  PlaceArmy();
  SpawnHeroArmy(1, 19, 1, 1);
  Unit& hero = *const_cast<Unit*>(InBattle(true)[0]);
  ::Run().HeroArmyForce = 12345;  // stale until a monster falls
  // The hero strikes the lone monster for 10000, leaving it at 0 hp. Only the monster side is then
  // marked, so UpdateArmyForces recomputes that side to 0 and keeps the stale hero value.
  ApplyDamage(&hero, m, 10000, 0);
  UpdateArmyForces();
  EXPECT_EQ(::Run().MonsterArmyForce, 0);
  EXPECT_EQ(::Run().HeroArmyForce, 12345);
  EXPECT_TRUE(StageOver());
}

TEST_F(BattleTest, RestedReserveMonstersJoinBehindTheLineButEggsNever) {
  SetBattleMode(true);
  Unit& rested = Monster(KindZombie, 0);
  Unit& tired = Monster(KindZombie, 0);
  Unit& egg = Monster(KindDragonEgg, 5);
  // One hit point short of full: the first rest heals it, and only a later rest lets it join.
  tired.hp = static_cast<int16_t>(tired.maxHp - 1);
  ::Run().MonsterArmyForce = 0;
  // Sixty rest steps give both Zombies time to join; each unit rests only while it is still off
  // the field.
  for (uint32_t t = 0; t < 60; ++t)
    for (Unit* u : {&rested, &tired, &egg})
      if (!(u->flags & FlagBattle)) RestStep(*u, t);
  ASSERT_TRUE(rested.flags & FlagBattle);
  // A joining monster lands in rows 16 to 21, around the front row 18 that PlaceArmy uses.
  EXPECT_GE(UnitCellY(rested), 16);
  EXPECT_LE(UnitCellY(rested), 21);
  EXPECT_TRUE(tired.flags & FlagBattle) << "healed on one rest, joined on the next";
  EXPECT_FALSE(egg.flags & FlagBattle);
  EXPECT_EQ(::Run().MonsterArmyForce, UnitForce(rested) + UnitForce(tired));
}

TEST_F(BattleTest, ABattleGivesFloorZeroTheDifficultyAndTheMonstersBack) {
  Options.optionFlags = WithDifficulty(Options.optionFlags, 3);
  Unit& posted = Monster(KindZombie, 0);
  posted.exp = 40;
  int message = 0;
  // Deploys at the centre pixel of cell (10, 10), at 16 pixels a cell, so floor 0's cells change;
  // the compare after the battle relies on this.
  ASSERT_EQ(DeployMonster(posted, 10 * 16 + 8, 10 * 16 + 8, 0, PostKeep, &message), DeployDone);
  Unit& fallen = Monster(KindSlime, -1);
  fallen.hp = 0;
  fallen.cooldown = 255;
  // A kind-20 unit that entering battle mode must take out of use.
  const int intruder = CreateUnit(20, 0, 3);
  ASSERT_NE(intruder, 0);
  // Snapshots of floor 0's cells and heightmap, taken before battle mode so they can be compared
  // after leaving it.
  const std::vector<Cell> cellsBefore(&CellAt(0, 0, 0), &CellAt(0, 0, 0) + kCellsPerFloor);
  const std::vector<int16_t> heightsBefore(State().Heightmaps[0], State().Heightmaps[0] + kHeightmapBufferSamples);

  std::unique_ptr<BattleBackup> backup = EnterBattleMode();
  ASSERT_TRUE(backup);
  EXPECT_EQ(Difficulty(), 1);
  EXPECT_FALSE(InUse(UnitById(intruder)));
  EXPECT_EQ(posted.group, 0);
  EXPECT_EQ(fallen.hp, fallen.maxHp);
  ASSERT_EQ(StartBattleField(), 0);
  BeginStage();
  EXPECT_EQ(::Run().BattleStage, 1);
  ASSERT_EQ(NextStage(), 0);
  EXPECT_EQ(::Run().BattleStage, 2);
  EXPECT_TRUE(InBattle(true).empty());
  BeginStage();
  for (int i = 0; i < 20; ++i) ASSERT_EQ(SimStep(), 0);
  posted.hp = 0;  // fell on the field; its revival countdown is cleared on the way back
  LeaveBattleMode(*backup);

  EXPECT_FALSE(InBattleMode());
  EXPECT_EQ(Difficulty(), 3);
  EXPECT_EQ(State().UnitHighWater, 3u);
  for (Unit* u : {&posted, &fallen}) {
    EXPECT_EQ(u->hp, u->maxHp);
    EXPECT_EQ(u->flags & FlagBattle, 0u);
    EXPECT_EQ(u->cooldown, 0);
  }
  EXPECT_TRUE(InBattle(true).empty());
  // The only change on floor 0 is cell (10, 10), where the posted Zombie stood; copying that cell
  // back from the row-major snapshot must make the whole floor match.
  EXPECT_EQ(std::memcmp(cellsBefore.data(), &CellAt(0, 0, 0), sizeof(Cell) * kCellsPerFloor) != 0, true)
      << "the monster posted on floor 0 was taken off it";
  CellAt(0, 10, 10) = cellsBefore[10 * kGridWidth + 10];
  EXPECT_EQ(std::memcmp(cellsBefore.data(), &CellAt(0, 0, 0), sizeof(Cell) * kCellsPerFloor), 0);
  EXPECT_EQ(std::memcmp(heightsBefore.data(), State().Heightmaps[0], heightsBefore.size() * 2), 0);
  EXPECT_EQ(State().EffectCount, 0u);
}

TEST_F(BattleTest, AScriptedBattleIsLostAtSomeStageAndRecordsItOnlyWhenBetter) {
  ASSERT_EQ(StartScriptedGame(9), 0);
  std::string out, error;
  // Before any monster is bought, a battle fails with code 1 and an error.
  ASSERT_EQ(RunSimScript("battle\n", &out, &error), 1);
  EXPECT_NE(error.find("at least one monster"), std::string::npos);
  // Fourteen Slimes at their level cap, on three open floors.
  std::string army = "set funds 9999\nstairs 10 10 down\nfloor 1\nstairs 20 10 down\nfloor 0\n";
  // The level lines address the fourteen Slimes as ids 2 to 15.
  for (int i = 0; i < 14; ++i) army += "buy 4\n";
  for (int id = 2; id <= 15; ++id) army += "level " + std::to_string(id) + " 10\n";
  // battle 2 plays stage 2 alone and reports it won without a new best; the bare battle then goes
  // on until a stage is lost and records that stage as the best.
  ASSERT_EQ(RunSimScript(army + "battle 2\nbattle\n", &out, &error), 0) << error;
  EXPECT_NE(out.find("{\"stage\":2,\"lost\":false,\"newBest\":false,\"bestStage\":0,"), std::string::npos) << out;
  const uint32_t best = State().Stats[StatBestStage];
  ASSERT_GE(best, 2u);
  EXPECT_NE(out.find("\"lost\":true,\"newBest\":true,\"bestStage\":" + std::to_string(best)), std::string::npos) << out;
  // A best of 99 is out of reach, so the next lost battle keeps it and reports no new best.
  State().Stats[StatBestStage] = 99;
  out.clear();
  ASSERT_EQ(RunSimScript("battle\n", &out, &error), 0) << error;
  EXPECT_NE(out.find("\"newBest\":false,\"bestStage\":99"), std::string::npos) << out;
}

}  // namespace
