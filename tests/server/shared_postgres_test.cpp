// Two dhqr-ranking processes on one PostgreSQL database, driven at once: every
// submission through either is kept, and both answer the same ranking.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/server/postgres_cluster.h"
#include "tests/server/server_fixture.h"
#include "tests/support/ranking_server_process.h"

namespace {
TEST(SharedPostgres, TwoServersKeepEverySubmissionAndAgree) {
  // Dropping the tables first means only this test's submissions are counted.
  if (!SharedPostgres().running()) GTEST_SKIP() << "no PostgreSQL cluster: " << SharedPostgres().whyNot();
  std::string error;
  {
    auto db = OpenPostgresConnection(SharedPostgres().conninfo(), 2000, &error);
    ASSERT_TRUE(db) << error;
    for (const char* sql : {"DROP TABLE IF EXISTS ranking_entry", "DROP TABLE IF EXISTS ranking_ban"})
      ASSERT_EQ(db->Run(sql, {}, nullptr, &error), 0) << error;
  }
  // The per-minute and per-hour caps are raised so none of the 320 submissions is refused for
  // rate.
  const std::vector<std::string> arguments = {"--postgres", SharedPostgres().conninfo(), "--submissions-per-minute",
                                              "1000,1000", "--submissions-per-hour", "100000"};
  RankingServerProcess first(DH_BIN_DIR "/dhqr-ranking", arguments);
  RankingServerProcess second(DH_BIN_DIR "/dhqr-ranking", arguments);
  ASSERT_TRUE(first.running() && second.running());
  // Eight clients, each sending 40 submissions through both servers in turn;
  // every player submits twice (the second time a better score) through
  // different servers.
  constexpr int kClients = 8, kEach = 40;
  std::atomic<int> stored{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      const std::string source = "127.0.2." + std::to_string(c + 1);
      for (int n = 0; n < kEach; ++n) {
        // player = c * 20 + n / 2, so client 0 covers players 0 to 19 and client 7 covers 140 to
        // 159. Even n goes to first with score 1000 + player * 10; odd n goes to second with one
        // point more. Ids repeat every 97 players, but names keep players apart.
        const int player = c * kEach / 2 + n / 2;
        const uint16_t port = (n % 2 ? second : first).port();
        stored += Exchange(port, SubmissionRequest(1 + player % 97, 1000 + player * 10 + n % 2,
                                                   "p" + std::to_string(player), 100 + n),
                           source.c_str())
                      .status == 200;
      }
    });
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(stored, kClients * kEach);
  auto store = OpenPostgresStore(SharedPostgres().conninfo(), &error);
  ASSERT_TRUE(store) << error;
  std::vector<RankingEntry> entries, banned;
  ASSERT_EQ(store->List(&entries, &banned, &error), 0) << error;
  // 160 players, one line each, and every score ending in 1 shows the odd, later submission won.
  ASSERT_EQ(entries.size(), size_t(kClients * kEach / 2));
  for (const RankingEntry& e : entries) EXPECT_EQ(e.score % 10, 1) << e.name << ": the better score is kept";
  const std::string fromFirst = Exchange(first.port(), "GET / HTTP/1.0\r\n\r\n").body;
  // p159 is the highest-scoring player, so it appears on the page at "/" served by both processes,
  // and the two pages must match byte for byte.
  EXPECT_NE(fromFirst.find(">p159</a>"), std::string::npos);
  EXPECT_EQ(fromFirst, Exchange(second.port(), "GET / HTTP/1.0\r\n\r\n").body);
}
}  // namespace
