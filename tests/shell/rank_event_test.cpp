// A rank event in a running game: jumping from no tier straight into the top
// 1000 shows that tier's notice and then the score screen, never the top
// 2000's explanation.
#include <gtest/gtest.h>

#include "tests/shell/game_fixture.h"

TEST_F(GameTest, JumpingToTheTopThousandShowsItsNoticeThenTheScoreScreen) {
  std::vector<Step> steps;
  steps.push_back(Check([] {
    GameState& s = State();
    s.Renown = 36000;  // about three fifths of the way: a rank in 501..1000
    s.Stats[StatDungeonRank] = 2090;
    s.ProgressFlags |= ProgressRenownChanged;
  }));
  Click(steps, CommandSpeed);
  steps.push_back(Key(KitKeySpace, true, "notice"));
  steps.push_back(Key(KitKeySpace, false, "notice"));
  steps.push_back(Key(KitKeySpace, true, "score"));
  steps.push_back(Key(KitKeySpace, false, "score"));
  // No ranking server is set: the offer is a notice saying so.
  steps.push_back(Step([](HeadlessKit&) {}, "notice"));
  steps.push_back(Check([] {
    const int best = static_cast<int32_t>(State().Stats[StatDungeonRank]);
    EXPECT_GE(best, 501);
    EXPECT_LE(best, 1000);
  }));
  EXPECT_EQ(Play(steps), 0);
  EXPECT_EQ(Played(67), 1) << "the new tier's fanfare once";
}
