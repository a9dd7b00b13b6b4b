/*
 * Tests the client's HTTP calls against a FakeServer on the loopback address: each test starts a
 * server, points the client at its port with UsePort, runs a day check or ranking request, and
 * then compares the recorded request bytes, the parsed result and the elapsed time. Timeouts and
 * window closing are checked with the headless kit from HeadlessTest, whose message hook counts
 * window pumps while a request waits. The last test covers the ranking-server setting text and the
 * day the battle falls back to when no server is set.
 */
#include "online/http_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "online/calendar_day.h"
#include "online/day_check.h"
#include "online/server_setting.h"
#include "online/ranking_check.h"
#include "online/web_ranking_request.h"
#include "tests/online/fake_server.h"
#include "tests/support/headless.h"

namespace {
class HttpRequestTest : public HeadlessTest {
 protected:
  // FakeServer binds to port 0, so the kernel picks the port; each test must call this after
  // creating its server.
  void UsePort(uint16_t port) { NetSetServer({"127.0.0.1", port}); }
  void TearDown() override {
    // The timeout is global client state, so a short deadline set by one test is put back here
    // before the next test runs.
    NetSetTimeoutMs(kNetRequestTimeoutMs);
    HeadlessTest::TearDown();
  }
};

// Uses the steady clock, so changes to the wall clock cannot shorten or stretch a measured wait.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(HttpRequestTest, DayCheckSendsTheAbsoluteRequestLineAndReadsTheMarkers) {
  FakeServer server({"HTTP/1.0 200 OK\r\n\r\n#DAY=12\n#TIME=5\n"});
  UsePort(server.port());
  int32_t day = -1, time = -1;
  ASSERT_EQ(DayCheck(&day, &time), 0);
  EXPECT_EQ(day, 12);
  EXPECT_EQ(time, 5);
  // The request line carries the absolute URL with host and port, and an empty header block ends
  // it.
  EXPECT_EQ(server.request(), "GET http://127.0.0.1:" + std::to_string(server.port()) + "/day.php HTTP/1.0\r\n\r\n");
}

TEST_F(HttpRequestTest, RankingRequestHasTheGamesQueryWithTheSanitisedName) {
  FakeServer server({"HTTP/1.0 200 OK\r\n\r\n$1200,A,900,B,P2"});
  UsePort(server.port());
  // The check value comes from the same RankingCheckValue the server uses, so the sent chk matches
  // id 77, score 1234 and key 99.
  const RankingSubmission s{77, 1234, 99, RankingCheckValue(77, 1234, 99)};
  static RankingList list;
  // "Dark Lord&co" must reach the query as "Dark_Lord_co": a raw space or "&" would end the
  // request line or split the query.
  ASSERT_EQ(RequestRanking(s, "Dark Lord&co", &list), kRankingOk);
  EXPECT_EQ(server.request(), "GET http://127.0.0.1:" + std::to_string(server.port()) +
                                  "/dhqr/rankb.php?qr=1&nan=0&sc=1234&id=77&nm=Dark_Lord_co&etc=0&chk=" +
                                  std::to_string(s.check) + "&key=99 HTTP/1.0\r\n\r\n");
  // "$1200,A,900,B,P2" holds two score and name pairs and then the player's position 2.
  EXPECT_EQ(list.count, 2);
  EXPECT_EQ(list.position, 2);
}

TEST_F(HttpRequestTest, ReplyLongerThanTheBufferKeepsTheChunksThatFit) {
  // Three 400-byte chunks a moment apart arrive as three reads; the third
  // would pass 1023 bytes and is dropped with everything after it.
  const std::vector<std::string> pieces = {std::string(400, 'a'), std::string(400, 'b'), std::string(400, 'c')};
  // The 60 ms pause makes each piece a separate read; 400 + 400 = 800 bytes fit in the 1023 usable
  // bytes, while the third piece would bring the total to 1200.
  FakeServer server(pieces, false, 60);
  UsePort(server.port());
  char reply[1024];
  ASSERT_EQ(NetConnect(), 0);
  const int got = NetGet("x/day.php", reply, sizeof reply);
  NetClose();
  EXPECT_EQ(got, 800);
  EXPECT_EQ(std::string(reply), pieces[0] + pieces[1]);
}

TEST_F(HttpRequestTest, SilentServerEndsAtTheDeadline) {
  FakeServer server({}, true);
  UsePort(server.port());
  NetSetTimeoutMs(300);
  int32_t day = 0, time = 0;
  const auto start = std::chrono::steady_clock::now();
  // With the 300 ms deadline the call gives up and returns -1; the 2 s bound leaves room for a
  // slow machine.
  EXPECT_EQ(DayCheck(&day, &time), -1);
  EXPECT_LT(SecondsSince(start), 2.0);
  // A timeout must not be reported as the window being closed.
  EXPECT_FALSE(NetWindowClosed());
}

// A server that never stops sending, fast or a byte at a time, holds neither
// request past its deadline, and the window is served all along.
TEST_F(HttpRequestTest, EndlessRepliesEndAtTheDeadlineWithTheWindowServed) {
  struct Case {
    const char* what;
    std::string piece;
    int pauseMs;
  } const cases[] = {
      {"flood", "HTTP/1.0 200 OK\r\n\r\n#DAY=1\n#TIME=2\n" + std::string(8000, 'x'), 0},
      {"trickle", "x", 2},
  };
  NetSetTimeoutMs(400);
  int pumps = 0;
  kit.SetMessageHook([&](HeadlessKit&) { ++pumps; });
  for (const Case& c : cases) {
    for (int request = 0; request < 2; ++request) {
      // endless makes the server resend its piece until the client stops reading or the server is
      // destroyed, so only the client's deadline can end the request.
      FakeServer server({c.piece}, false, c.pauseMs, true);
      UsePort(server.port());
      pumps = 0;
      const auto start = std::chrono::steady_clock::now();
      if (request == 0) {
        int32_t day = 0, time = 0;
        DayCheck(&day, &time);
      } else {
        static RankingList list;
        RequestRanking(MakeRankingSubmission(1, 1), "a", &list);
      }
      const double seconds = SecondsSince(start);
      EXPECT_LT(seconds, 1.5) << c.what << " request " << request;
      // The bound is half the number of pump intervals that fit in the measured time, so the
      // window must keep being served while the reply streams in.
      EXPECT_GE(pumps, int(seconds * 1000 / kNetPumpIntervalMs / 2)) << c.what << " request " << request;
      EXPECT_FALSE(NetWindowClosed());
    }
  }
}

TEST_F(HttpRequestTest, ClosingTheWindowStopsAWaitingRequest) {
  FakeServer server({}, true);
  UsePort(server.port());
  // The close request is made before the call, so the wait must end on the window check well
  // before the default deadline.
  kit.RequestClose();
  int32_t day = 0, time = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(DayCheck(&day, &time), -1);
  EXPECT_TRUE(NetWindowClosed());
  EXPECT_LT(SecondsSince(start), 1.0);
  static RankingList list;
  // Once the window is closed, a ranking request reports kRankingWindowClosed rather than a plain
  // failure.
  EXPECT_EQ(RequestRanking(MakeRankingSubmission(1, 1), "a", &list), kRankingWindowClosed);
}

TEST_F(HttpRequestTest, NoServerFailsAtOnce) {
  uint16_t port;
  { FakeServer probe({}); port = probe.port(); }  // a port nobody listens on any more
  UsePort(port);
  int32_t day = 0, time = 0;
  EXPECT_EQ(DayCheck(&day, &time), -1);
  static RankingList list;
  EXPECT_EQ(RequestRanking(MakeRankingSubmission(1, 1), "a", &list), kRankingFailed);
  // The .invalid top-level name never resolves, so the lookup itself fails.
  NetSetServer({"no-such-host.invalid", 80});
  EXPECT_EQ(DayCheck(&day, &time), -1);
}

TEST_F(HttpRequestTest, RepliesWithoutAListFail) {
  // A 400 refusal, a "$" with nothing after it, and a body with bytes before the "$" must each
  // give kRankingFailed.
  for (const char* body : {"HTTP/1.0 400 Bad Request\r\n\r\nrefused: forged\n", "HTTP/1.0 200 OK\r\n\r\n$",
                           "HTTP/1.0 200 OK\r\n\r\n\xff\xfe$1,a,P1"}) {
    FakeServer server({body});
    UsePort(server.port());
    static RankingList list;
    EXPECT_EQ(RequestRanking(MakeRankingSubmission(1, 1), "a", &list), kRankingFailed) << body;
  }
}
}  // namespace

namespace {
TEST(RankingServerSetting, AnAddressOrNone) {
  struct Case {
    const char* value;
    int result;
    const char* host;
    int port;
  } const cases[] = {
      {"ranking.example.org", 0, "ranking.example.org", 47210},
      {"10.0.0.2:8080", 0, "10.0.0.2", 8080},
      {nullptr, 0, "", 0},  // missing: none
      {"", 0, "", 0},       // empty: none
      {"host:0", -1, "", 0},
      {"host:99999", -1, "", 0},
      {"a b/c?d", -1, "", 0},  // would change the request line
  };
  for (const Case& c : cases) {
    const char* shown = c.value ? c.value : "(missing)";
    EXPECT_EQ(UseRankingServerSetting(c.value), c.result) << shown;
    EXPECT_EQ(NetServer().host, c.host) << shown;
    EXPECT_EQ(NetServer().port, c.port) << shown;
    EXPECT_EQ(RankingServerSet(), *c.host != 0) << shown;
    // The text reads back only an accepted value; a missing or refused one reads back as empty.
    EXPECT_EQ(RankingServerText(), c.result == 0 && c.value ? c.value : "") << shown;
    EXPECT_EQ(IsRankingServerSetting(c.value ? c.value : ""), c.result == 0) << shown;
  }
  // Without a server every request fails at once, and the battle's day is
  // the machine's calendar day.
  int32_t day = 0, time = 0;
  // After the last case no server is set, so connecting fails without touching the network.
  EXPECT_EQ(NetConnect(), -1);
  EXPECT_EQ(DayCheck(&day, &time), -1);
  HeadlessKit kit;
  KitUseBackend(&kit);
  kit.SetCalendarSeconds(1797249600);  // 2026-12-14 12:00 UTC
  // Without a server the battle's day is CalendarDay of the kit's calendar seconds.
  EXPECT_EQ(BattleDay(&day), 0);
  EXPECT_EQ(day, CalendarDay(1797249600));
  // The backend is released so later tests do not use this local kit after it is destroyed.
  KitUseBackend(nullptr);
}
}  // namespace
