// The web ranking screens against the real ranking server.
#include "ui/web_ranking.h"

#include <algorithm>
#include <cstring>

#include "dungeon/game_state.h"
#include "online/http_request.h"
#include "online/web_ranking_request.h"
#include "tests/support/dungeon_scene.h"
#include "tests/support/ranking_server_process.h"
#include "tests/support/screen_kit.h"
#include "tests/ui/ui_fixture.h"

namespace {
class WebRankingTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_EQ(LoadGameImages(), 0);
    ASSERT_EQ(LoadTextTable(SysText, "DATA\\sys.txt", "DATA.LE7"), 0);
    LoadLanguage(0);
    LoadSounds();
    dungeon_scene::BuildDugFloor(5);
    ASSERT_TRUE(server.running());
    NetSetServer({"127.0.0.1", server.port()});
  }
  // Enter pressed every few frames from firstFrame on answers every dialog
  // and notice on the way.
  void PressEnterThroughout(int firstFrame = 2) {
    for (int frame = firstFrame; frame < 600; frame += 4) PressKeyAt(Kit(), frame, KitKeyEnter);
  }
  // The other players' scores: 1000, 990, ... for ids 1..n.
  void SeedRanking(int n) {
    static RankingList list;
    for (int id = 1; id <= n; ++id)
      ASSERT_EQ(RequestRanking(MakeRankingSubmission(uint16_t(id), 1000 - 10 * (id - 1)), "Other", &list), kRankingOk);
  }
  int Count(int slot) const {
    const auto played = SoundsPlayed();
    return int(std::count(played.begin(), played.end(), slot));
  }

  TempDir dir;
  RankingServerProcess server{DH_BIN_DIR "/dhqr-ranking",
                              {"--db", dir.File("ranking.db"), "--submissions-per-minute", "100,1000"}};
};

TEST_F(WebRankingTest, PlayerBelowTheTopFifteenSeesTwoPages) {
  SeedRanking(20);
  std::strcpy(State().RankingName, "Tester");
  PressEnterThroughout();
  ASSERT_EQ(ShowWebRanking(500, 805), 0);  // position 20
  EXPECT_EQ(Count(3), 2);                   // one per page
  EXPECT_EQ(Count(17), 1);
  EXPECT_EQ(Count(18), 0);
}

TEST_F(WebRankingTest, FirstVisitAsksForANameAndKeepsIt) {
  Kit().QueueTextEntry(1, "New Lord&");
  PressEnterThroughout();
  ASSERT_EQ(ShowWebRanking(501, 700), 0);
  EXPECT_STREQ(State().RankingName, "New_Lord_");
  EXPECT_EQ(Count(3), 3);  // the typed name's Enter, the name's confirmation, then one page (first place)
}

TEST_F(WebRankingTest, CancelledNameSendsNothing) {
  Kit().QueueTextEntry(0, "");
  ASSERT_EQ(ShowWebRanking(502, 700), 0);
  EXPECT_EQ(State().RankingName[0], 0);
  EXPECT_EQ(Count(19), 0);
}

TEST_F(WebRankingTest, NoServerShowsTheFailureNotice) {
  ASSERT_EQ(server.Stop(), 0);
  std::strcpy(State().RankingName, "Tester");
  PressEnterThroughout(40);  // after the notice's pause, which waits for keys to be let go
  ASSERT_EQ(ShowWebRanking(503, 700), 0);
  EXPECT_EQ(Count(18), 1);
  EXPECT_EQ(Count(3), 0);
}

// The banner said "please wait" while the request ran; the failure notice
// shows over the picture the banner had covered, not over the banner.
TEST_F(WebRankingTest, TheFailureNoticeTakesThePleaseWaitBannersPlace) {
  ASSERT_EQ(server.Stop(), 0);
  std::strcpy(State().RankingName, "Tester");
  PaintBackground(FrameSurface);
  const Pixel under = PixelOf(FrameSurface, 20, 270);  // in the banner's band, clear of the notice
  Pixel shown = 0;
  bool seen = false;
  for (int frame = 1; frame < 200; ++frame)
    At(frame, [&](HeadlessKit& k) {
      if (seen || RunningScreens().empty() || std::string(RunningScreens().back()) != "notice") return;
      seen = true;
      shown = k.LastFrame()[270 * kScreenWidth + 20];
    });
  PressEnterThroughout(40);
  ASSERT_EQ(ShowWebRanking(505, 700), 0);
  ASSERT_TRUE(seen);
  EXPECT_EQ(shown, under);
}

// The name typed and confirmed, with the window closed at every frame: the
// name is kept only once confirmed.
TEST_F(WebRankingTest, ClosingTheWindowWhileTheNameIsChosen) {
  ExpectCloseSweep([] { return ChooseRankingName(); }, 200, [](HeadlessKit& k) {
    k.QueueTextEntry(1, "Keeper");
    FollowScreens(k, {{"message", 0, 0, KitKeyEnter, false, {}}}, 300);
  });
  EXPECT_STREQ(State().RankingName, "Keeper");
}

TEST_F(WebRankingTest, ClosingTheWindowOnAPageEndsTheScreen) {
  std::strcpy(State().RankingName, "Tester");
  CloseAt(Kit(), 4);
  EXPECT_EQ(ShowWebRanking(504, 700), -1);
}
}  // namespace
