// A database that is locked, read-only, paused, restarted or dropped: the day
// is still answered at once, submissions wait a bounded time and get a clear
// 503, the server stops on SIGTERM within a second, and the ranking comes back
// by itself once the database does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/server/postgres_cluster.h"
#include "tests/server/server_fixture.h"
#include "tests/support/headless.h"
#include "tests/support/ranking_server_process.h"

namespace {
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The reply and how long it took.
RawReply Timed(uint16_t port, const std::string& request, double* ms) {
  const auto start = Clock::now();
  RawReply reply = Exchange(port, request);
  *ms = MsSince(start);
  return reply;
}

const std::string kDay = "GET /day.php HTTP/1.0\r\n\r\n";
// "At once" for a day request on a busy test machine; a day request held by
// the database waits for the database's whole timeout (seconds).
constexpr double kAtOnceMs = 1000;

TEST(StoreFaults, ALockedSqliteFileDelaysOnlySubmissionsAndOnlyForAWhile) {
  TempDir dir;
  std::string error;
  auto store = OpenSqliteStore(dir.File("ranking.db"), &error, 300);
  ASSERT_TRUE(store) << error;
  ServerLimits limits;
  limits.storeWaitMs = 1000;
  RankingServer server(*store, limits, nullptr);
  ASSERT_EQ(server.Start({"127.0.0.1", 0}, &error), 0) << error;
  // Another program holds the write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("ranking.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread submitter([&] {
    double ms;
    const RawReply reply = Timed(server.Port(), SubmissionRequest(1, 100, "a"), &ms);
    EXPECT_EQ(reply.status, 503) << reply.body;
    EXPECT_NE(reply.headers.find("Retry-After:"), std::string::npos) << reply.headers;
    EXPECT_LT(ms, 2500);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  double ms;
  EXPECT_EQ(Timed(server.Port(), kDay, &ms).status, 200);
  EXPECT_LT(ms, kAtOnceMs);
  submitter.join();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(Exchange(server.Port(), SubmissionRequest(1, 100, "a")).body, "$100,a,P1");
}

// A store thread stuck on the database: requests past the store's queue and
// past their wait are answered 503, the day at once.
TEST(StoreFaults, WaitingRequestsAreAnsweredWhenTheirTimeIsUp) {
  TempDir dir;
  std::string error;
  auto store = OpenSqliteStore(dir.File("ranking.db"), &error, 5000);
  ASSERT_TRUE(store) << error;
  ServerLimits limits;
  limits.storeWaitMs = 400;
  limits.storeQueue = 2;
  RankingServer server(*store, limits, nullptr);
  ASSERT_EQ(server.Start({"127.0.0.1", 0}, &error), 0) << error;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("ranking.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::vector<std::thread> clients;
  std::vector<int> statuses(6);
  for (int i = 0; i < 6; ++i)
    clients.emplace_back([&, i] {
      double ms;
      statuses[size_t(i)] = Timed(server.Port(), SubmissionRequest(10 + i, 100, "a", 7 + i), &ms).status;
      EXPECT_LT(ms, 2000);  // the store would hold it for 5 s
    });
  double ms;
  EXPECT_EQ(Timed(server.Port(), kDay, &ms).status, 200);
  EXPECT_LT(ms, kAtOnceMs);
  for (std::thread& t : clients) t.join();
  for (int status : statuses) EXPECT_EQ(status, 503);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST(StoreFaults, AStoreThatCannotBeWrittenIsRefusedAtStartUpWithTheReason) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(OpenSqliteStore(dir.File("ranking.db"), &error)) << error;  // a ranking made earlier
  ASSERT_EQ(chmod(dir.File("ranking.db").c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  // Root writes anyway, so the check runs as the user nobody.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string why;
        const bool opened = OpenSqliteStore(dir.File("ranking.db"), &why) != nullptr;
        std::fprintf(stderr, "%s\n", why.c_str());
        _exit(opened ? 0 : 1);
      },
      ::testing::ExitedWithCode(1), "ranking\\.db: attempt to write a readonly database");
  chmod(dir.path().c_str(), 0755);
}

TEST(StoreFaults, ABadConnectionStringGetsLibpqsWords) {
  for (const char* conninfo : {"dbname='unterminated", "nonsense", "host=/tmp port=notanumber"}) {
    std::string error;
    EXPECT_FALSE(OpenPostgresStore(conninfo, &error));
    EXPECT_GT(error.size(), 10u) << conninfo << ": '" << error << "'";
  }
}

class PostgresFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SharedPostgres().running()) GTEST_SKIP() << "no PostgreSQL cluster: " << SharedPostgres().whyNot();
    std::string error;
    auto db = OpenPostgresConnection(SharedPostgres().conninfo(), 2000, &error);
    ASSERT_TRUE(db) << error;
    for (const char* sql : {"DROP TABLE IF EXISTS ranking_entry", "DROP TABLE IF EXISTS ranking_ban"})
      ASSERT_EQ(db->Run(sql, {}, nullptr, &error), 0) << error;
  }
  void TearDown() override { SharedPostgres().Pause(false); }
};

TEST_F(PostgresFaults, APausedDatabaseNeitherSilencesTheServerNorHoldsItsStop) {
  RankingServerProcess server(DH_BIN_DIR "/dhqr-ranking", {"--postgres", SharedPostgres().conninfo()});
  ASSERT_TRUE(server.running());
  EXPECT_EQ(Exchange(server.port(), SubmissionRequest(1, 100, "a")).status, 200);
  SharedPostgres().Pause(true);
  std::thread submitter([&] {
    double ms;
    EXPECT_EQ(Timed(server.port(), SubmissionRequest(2, 100, "b"), &ms).status, 503);
    EXPECT_LT(ms, 4500);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  double ms;
  EXPECT_EQ(Timed(server.port(), kDay, &ms).status, 200);
  EXPECT_LT(ms, kAtOnceMs);
  submitter.join();
  const auto start = Clock::now();
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_LT(MsSince(start), 1000);
}

TEST_F(PostgresFaults, TheRankingComesBackAfterARestartOrADroppedTable) {
  std::string error;
  auto store = OpenPostgresStore(SharedPostgres().conninfo(), &error);
  ASSERT_TRUE(store) << error;
  RankingServer server(*store, ServerLimits{}, nullptr);
  ASSERT_EQ(server.Start({"127.0.0.1", 0}, &error), 0) << error;
  EXPECT_EQ(Exchange(server.Port(), SubmissionRequest(1, 100, "a")).body, "$100,a,P1");
  ASSERT_EQ(SharedPostgres().Restart(), 0);
  EXPECT_EQ(Exchange(server.Port(), SubmissionRequest(2, 200, "b")).body, "$200,b,100,a,P1");
  auto db = OpenPostgresConnection(SharedPostgres().conninfo(), 2000, &error);
  ASSERT_TRUE(db) << error;
  ASSERT_EQ(db->Run("DROP TABLE ranking_entry", {}, nullptr, &error), 0) << error;
  EXPECT_EQ(Exchange(server.Port(), SubmissionRequest(3, 300, "c")).body, "$300,c,P1");
}
}  // namespace
