// The score screen from the status panel: it saves the game, then offers the
// web ranking, whose id is drawn once and kept; without a ranking server it
// says where to set one instead; from the battle mode it does neither.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dungeon/heightmap.h"
#include "dungeon/save_game.h"
#include "tests/shell/game_fixture.h"

class ScoreFlowTest : public GameTest {
 protected:
  // A server is set (none answers there: the name entry is cancelled before
  // any request).
  void UseAServer() { std::ofstream(folder.File("settings.ini")) << "ranking_server = 127.0.0.1:1\n"; }
  // Opens the score screen, waits over it, and answers the ranking offer
  // with the key (Escape declines, Enter accepts).
  static void ScoreAndAnswer(std::vector<Step>& steps, int key) {
    Click(steps, CommandStatus);
    steps.push_back(Key(KitKeySpace, true, "score"));
    steps.push_back(Key(KitKeySpace, false, "score"));
    steps.push_back(Key(key, true, "message"));
    steps.push_back(Key(key, false));
  }
};

TEST_F(ScoreFlowTest, TheScoreScreenSavesAndTheRankingIdIsDrawnOnce) {
  UseAServer();
  const std::string save = folder.File("save_dhqr_1.dat");
  std::vector<Step> steps;
  steps.push_back(Check([&] { std::filesystem::remove(save); }));
  ScoreAndAnswer(steps, KitKeyEscape);
  steps.push_back(Check([&] {
    EXPECT_TRUE(std::filesystem::exists(save)) << "saved before the offer";
    EXPECT_EQ(State().RankingId, 0) << "declined: no id yet";
  }));
  // Accepted: the id is drawn and saved, then the name entry is cancelled.
  steps.push_back([](HeadlessKit& k) { k.QueueTextEntry(1, ""); });
  ScoreAndAnswer(steps, KitKeyEnter);
  uint16_t first = 0;
  steps.push_back(Check([&] {
    first = State().RankingId;
    EXPECT_NE(first, 0);
    const uint16_t held = first;
    ASSERT_EQ(LoadGame(1), 0);
    EXPECT_EQ(State().RankingId, held) << "the id is in the save";
  }));
  steps.push_back([](HeadlessKit& k) { k.QueueTextEntry(1, ""); });
  ScoreAndAnswer(steps, KitKeyEnter);
  steps.push_back(Check([&] { EXPECT_EQ(State().RankingId, first) << "kept, not drawn again"; }));
  EXPECT_EQ(Play(steps, 4000), 0);
}

TEST_F(ScoreFlowTest, WithoutAServerTheOfferSaysWhereToSetOne) {
  const std::string save = folder.File("save_dhqr_1.dat");
  std::vector<Step> steps;
  steps.push_back(Check([&] { std::filesystem::remove(save); }));
  Click(steps, CommandStatus);
  steps.push_back(Key(KitKeySpace, true, "score"));
  steps.push_back(Key(KitKeySpace, false, "score"));
  // A notice, not the question; passed as the start screens' notices are.
  steps.push_back(Step([](HeadlessKit&) {}, "notice"));
  steps.push_back(Check([&] {
    EXPECT_TRUE(std::filesystem::exists(save)) << "saved all the same";
    EXPECT_EQ(State().RankingId, 0) << "nothing to send: no id";
  }));
  EXPECT_EQ(Play(steps), 0);
}

TEST_F(ScoreFlowTest, FromTheBattleModeTheScoreScreenNeitherSavesNorOffers) {
  const std::string save = folder.File("save_dhqr_1.dat");
  std::vector<Step> steps;
  steps.push_back(Check([&] {
    std::filesystem::remove(save);
    SetBattleMode(true);
  }));
  Click(steps, CommandStatus);
  steps.push_back(Key(KitKeySpace, true, "score"));
  steps.push_back(Key(KitKeySpace, false, "score"));
  steps.push_back(Check([&] {
    EXPECT_FALSE(std::filesystem::exists(save));
    SetBattleMode(false);
  }));
  EXPECT_EQ(Play(steps), 0);
}
