// What a headless player may do: the game's prices and limits, and a refusal
// changes nothing.
#include <cstring>
#include <memory>

#include "sim/player_actions.h"
#include "sim/sim_script.h"
#include "tests/sim/sim_fixture.h"

namespace {

// Each test starts a scripted game on seed 2.
class PlayerActionsTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    ASSERT_EQ(StartScriptedGame(2), 0);
  }
  // The game-state block is unchanged since Keep().
  void Keep() { std::memcpy(kept_.get(), &State(), sizeof(GameState)); }
  // Compares the whole GameState block byte for byte, padding included, against the copy taken by
  // Keep.
  bool Unchanged() const { return std::memcmp(kept_.get(), &State(), sizeof(GameState)) == 0; }
  std::unique_ptr<GameState> kept_ = std::make_unique<GameState>();
};

TEST_F(PlayerActionsTest, RefusalsChangeNothing) {
  GameState& s = State();
  s.Funds = 49;  // opening floor 2 costs 50
  struct Case {
    const char* name;
    // Each act returns nullptr on success or a refusal text otherwise.
    const char* (*act)();
  } cases[] = {
      {"stairs to a floor the purse cannot open", [] { return BuildStairs(10, 10, true); }},
      {"stairs up from floor 1", [] { return BuildStairs(10, 10, false); }},
      {"a box in the entrance corner", [] { return BuildBox(33, 3, 0); }},
      {"a box of an item not researched", [] { return BuildBox(10, 10, 1); }},
      {"a trap kind the purse cannot make available", [] { return BuildTrap(10, 10, 3); }},
      {"a Golem for sale", [] {
         int id = 0;
         return Buy(8, &id);
       }},
      {"a monster that does not exist posted", [] { return Deploy(50, 10, 10, true); }},
      {"a mark for nobody", [] { return SetMark(50, 1); }},
  };
  for (const Case& c : cases) {
    // Snapshots just before each act, so every case is judged on its own.
    Keep();
    EXPECT_NE(c.act(), nullptr) << c.name;
    EXPECT_TRUE(Unchanged()) << c.name;
  }
}

TEST_F(PlayerActionsTest, StairsOpenTheFloorBelowForItsPrice) {
  GameState& s = State();
  s.Funds = 60;
  // 60 Funds less the floor's price leave 10. Stairs down on floor 0 and stairs up on floor 1
  // share the same cell.
  ASSERT_EQ(BuildStairs(10, 10, true), nullptr);
  EXPECT_EQ(s.Funds, 10);
  EXPECT_TRUE(FloorOpen(1));
  EXPECT_EQ(CellAt(0, 10, 10).kind, CellStairsDown);
  EXPECT_EQ(CellAt(1, 10, 10).kind, CellStairsUp);
  // Removing the stairs from floor 0 also clears their partner on floor 1.
  ASSERT_EQ(RemoveObject(10, 10, 0), nullptr);
  EXPECT_EQ(CellAt(1, 10, 10).kind, CellFloor);
}

TEST_F(PlayerActionsTest, PairingTakesThePriceAndBothParents) {
  GameState& s = State();
  s.Funds = 500;
  s.Essence = 500;
  int a = 0, b = 0;
  ASSERT_EQ(Buy(KindZombie, &a), nullptr);
  ASSERT_EQ(Buy(KindZombie, &b), nullptr);
  int child = 0;
  EXPECT_NE(Pair(a, b, &child), nullptr);  // level 1: not yet
  for (int id : {a, b}) {
    // Each parent gains 5 levels and then trains until CanTrain refuses, which is what pairing
    // requires here.
    LevelUp(UnitById(id), 5);
    while (CanTrain(UnitById(id))) ASSERT_EQ(Train(id, 0), nullptr);
  }
  const PairPrice price = PairingPrice(7);  // Zombie and Zombie make a Half Golem
  const int funds = s.Funds, essence = s.Essence;
  ASSERT_EQ(Pair(a, b, &child), nullptr);
  EXPECT_EQ(UnitById(child).kind, 7);
  EXPECT_EQ(s.Funds, funds - price.funds);
  EXPECT_EQ(s.Essence, essence - price.essence);
  // Both parents are consumed, leaving the child as the only monster.
  EXPECT_EQ(MonsterCount(), 1);
}

TEST_F(PlayerActionsTest, MarksFollowTheRosterRules) {
  State().Funds = 500;
  int ids[6];
  for (int& id : ids) {
    ASSERT_EQ(Buy(KindZombie, &id), nullptr);
    // All six get the same two levels, which are not yet enough for the boss mark.
    LevelUp(UnitById(id), 2);
  }
  EXPECT_NE(SetMark(ids[0], 1), nullptr) << "a level-4 Zombie is needed for the boss mark";
  for (int id : ids) LevelUp(UnitById(id), 1);
  ASSERT_EQ(SetMark(ids[0], 1), nullptr);
  // Only one unit holds mark 1: giving it to ids[1] takes it from ids[0].
  ASSERT_EQ(SetMark(ids[1], 1), nullptr);
  EXPECT_EQ(MarkHolder(), ids[1]);
  for (int i = 2; i < 6; ++i) ASSERT_EQ(SetMark(ids[i], 2), nullptr);
  // ids[2] to ids[5] already hold the four captain marks, so a fifth is refused.
  EXPECT_NE(SetMark(ids[0], 2), nullptr) << "four captains at most";
  // Mark 0 clears ids[2]'s captaincy, which frees a place for ids[0].
  ASSERT_EQ(SetMark(ids[2], 0), nullptr);
  EXPECT_EQ(SetMark(ids[0], 2), nullptr);
}

}  // namespace
