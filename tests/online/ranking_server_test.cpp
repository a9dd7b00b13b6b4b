// The game's requests against the real dhqr-ranking, started on a free port.
#include <gtest/gtest.h>

#include <ctime>

#include "online/day_check.h"
#include "online/http_request.h"
#include "online/ranking_pages.h"
#include "online/web_ranking_request.h"
#include "tests/support/headless.h"
#include "tests/support/ranking_server_process.h"

namespace {
// Each test gets its own TempDir and server process; members are built in declaration order before
// SetUp runs, so `dir` exists when `server`'s arguments are made and the server is already started
// when SetUp checks it.
class GameAgainstServer : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    KitSeedRandom(uint32_t(std::time(nullptr)));
    ASSERT_TRUE(server.running());
    // Sends the game's network requests to the loopback address, on whatever free port the server
    // process reports.
    NetSetServer({"127.0.0.1", server.port()});
  }
  TempDir dir;
  // The database lives inside the temporary folder and is thrown away with it; the UTC day zone
  // makes the server's day the same UTC day count the DayCheck test computes.
  RankingServerProcess server{DH_BIN_DIR "/dhqr-ranking", {"--db", dir.File("ranking.db"), "--day-zone", "UTC"}};
};

TEST_F(GameAgainstServer, DayCheckReadsTheServerDay) {
  int32_t day = 0, time = -1;
  ASSERT_EQ(DayCheck(&day, &time), 0);
  // Days since the Unix epoch in UTC, at 86400 seconds a day; the server may have read its clock
  // just before midnight, so its day may be one less than this.
  const int64_t today = int64_t(std::time(nullptr)) / 86400;
  EXPECT_GE(day, today - 1);
  EXPECT_LE(day, today);
  EXPECT_GE(time, 0);
  EXPECT_LT(time, 86400);
}

TEST_F(GameAgainstServer, SubmissionsComeBackRankedWithThePlayersPosition) {
  static RankingList list;
  ASSERT_EQ(RequestRanking(MakeRankingSubmission(10, 900), "Second & co", &list), kRankingOk);
  EXPECT_EQ(list.position, 1);
  ASSERT_EQ(RequestRanking(MakeRankingSubmission(11, 1200), "\x96\x82\x89\xa4", &list), kRankingOk);  // Japanese
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(list.position, 1);
  EXPECT_STREQ(list.entries[0].name, "\x96\x82\x89\xa4");
  // Each of the space, '&' and space bytes comes back as '_', so "Second & co" is listed as
  // "Second___co".
  EXPECT_STREQ(list.entries[1].name, "Second___co");
  // A lower score later keeps the best one; the position is the id's best.
  ASSERT_EQ(RequestRanking(MakeRankingSubmission(11, 5), "\x96\x82\x89\xa4", &list), kRankingOk);
  EXPECT_EQ(list.entries[0].score, 1200);
  ASSERT_EQ(RequestRanking(MakeRankingSubmission(10, 100), "Second & co", &list), kRankingOk);
  // Id 10's best is still 900, below id 11's 1200, so its position is 2 even though it just sent
  // 100.
  EXPECT_EQ(list.position, 2);
  std::string rows[kRankingRowsPerPage];
  ASSERT_EQ(FormatRankingPage(list, 0, rows), 2);
  // Rank, name between the $0 and $- markers, then the best score 900, not the 100 just sent.
  EXPECT_EQ(rows[1], "Rank.2 : $0Second___co$- : SC.900");
}

TEST_F(GameAgainstServer, ImpossibleScoresAreRefused) {
  static RankingList list;
  EXPECT_EQ(RequestRanking(MakeRankingSubmission(12, -1), "x", &list), kRankingFailed);
  // A negative score and one of two billion are both outside what the server accepts.
  EXPECT_EQ(RequestRanking(MakeRankingSubmission(12, 2000000000), "x", &list), kRankingFailed);
}

// Stop must report exit status 0 from the server process.
TEST_F(GameAgainstServer, StopsCleanlyOnSigterm) { EXPECT_EQ(server.Stop(), 0); }
}  // namespace
