// The ranking as clients see it, once on SQLite and once on PostgreSQL.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <algorithm>
#include <memory>

#include "tests/server/postgres_cluster.h"
#include "tests/server/server_fixture.h"
#include "tests/support/headless.h"

namespace {
PostgresCluster& SharedCluster() {
  static PostgresCluster cluster;
  return cluster;
}

class RankingSuite : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string error;
    if (std::string(GetParam()) == "sqlite") {
      store_ = OpenSqliteStore(dir_.File("ranking.db"), &error);
    } else {
      if (!SharedCluster().running()) GTEST_SKIP() << "no PostgreSQL cluster: " << SharedCluster().whyNot();
      PGconn* conn = PQconnectdb(SharedCluster().conninfo().c_str());  // each test starts empty
      PQclear(PQexec(conn, "DROP TABLE IF EXISTS ranking"));
      PQfinish(conn);
      store_ = OpenPostgresStore(SharedCluster().conninfo(), &error);
    }
    ASSERT_TRUE(store_) << error;
  }
  // Starts the server once the test has set its limits.
  uint16_t Start() {
    server_ = std::make_unique<RankingServer>(*store_, limits, nullptr);
    std::string error;
    EXPECT_EQ(server_->Start({"127.0.0.1", 0}, &error), 0) << error;
    return server_->Port();
  }
  RawReply Submit(int id, int score, const std::string& name, const char* source = nullptr) {
    return Exchange(server_->Port(), SubmissionRequest(id, score, name), source);
  }

  ServerLimits limits;
  TempDir dir_;
  std::unique_ptr<RankingStore> store_;
  std::unique_ptr<RankingServer> server_;
};

TEST_P(RankingSuite, KeepsOneBestScorePerIdInOrder) {
  Start();
  EXPECT_EQ(Submit(1, 500, "one").body, "$500,one,P1");
  EXPECT_EQ(Submit(2, 900, "two").body, "$900,two,500,one,P1");
  EXPECT_EQ(Submit(3, 900, "three").body, "$900,two,900,three,500,one,P2");  // the earlier 900 first
  EXPECT_EQ(Submit(1, 300, "lower").body, "$900,two,900,three,500,one,P3");  // a lower score changes nothing
  EXPECT_EQ(Submit(1, 1000, "uno").body, "$1000,uno,900,two,900,three,P1");
}

TEST_P(RankingSuite, RefusesWhatTheGameCannotHaveSent) {
  Start();
  const uint16_t port = server_->Port();
  const std::string refused[] = {
      SubmissionRequestWithCheck(5, 100, "x", 7, RankingCheckValue(5, 100, 7) + 1),  // forged
      SubmissionRequestWithCheck(5, 200, "x", 7, RankingCheckValue(5, 100, 7)),      // score changed
      SubmissionRequest(5, kMaxRankingScore + 1, "x"),
      SubmissionRequest(5, -1, "x"),
      SubmissionRequest(0, 100, "x"),
      SubmissionRequest(65536, 100, "x"),
      "GET /dhqr/rankb.php?sc=100&id=5&chk=1&key=7 HTTP/1.0\r\n\r\n",  // no name
      "GET /dhqr/rankb.php?sc=1e3&id=5&nm=x&chk=1&key=7 HTTP/1.0\r\n\r\n",
      SubmissionRequest(5, 100, ""),
      SubmissionRequest(5, 100, "\xF0\x9F\x98\x80"),  // no Shift-JIS form: it would break every game's list
      SubmissionRequest(5, 100, "\xff\xfe"),          // not UTF-8
  };
  for (const std::string& request : refused) {
    const RawReply reply = Exchange(port, request);
    EXPECT_EQ(reply.status, 400) << request;
    EXPECT_EQ(reply.body.find('$'), std::string::npos) << request;
  }
  EXPECT_EQ(Submit(6, kMaxRankingScore, "max").body, "$" + std::to_string(kMaxRankingScore) + ",max,P1");
}

TEST_P(RankingSuite, HostileNamesAreStoredAsHarmlessText) {
  Start();
  struct Case {
    const char* sent;
    const char* stored;
  } const cases[] = {
      {"x');DROP%20TABLE%20ranking;--", "x___DROP_TABLE_ranking__"},  // cut at 24 bytes
      {"a%26b%2Cc%0Ad%24", "a_b_c_d_"},   // percent-escapes are decoded, then checked
      {"%E9%AD%94%E7%8E%8B", "\xE9\xAD\x94\xE7\x8E\x8B"},  // Japanese stays UTF-8
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEFGHIJKLMNOPQRSTUVWX"},  // 24 bytes in the game's encoding
  };
  int id = 20;
  for (const Case& c : cases) {
    const RawReply reply = Submit(id, 1000 - id, c.sent);
    EXPECT_EQ(reply.status, 200) << c.sent;
    EXPECT_NE(reply.body.find("," + std::string(c.stored) + ","), std::string::npos) << c.sent << " -> " << reply.body;
    ++id;
  }
}

TEST_P(RankingSuite, SubmissionsPerIdAndPerAddressAreCapped) {
  limits.submissionsPerIdPerMinute = 2;
  limits.submissionsPerAddressPerMinute = 3;
  Start();
  EXPECT_EQ(Submit(1, 10, "a", "127.0.0.2").status, 200);
  EXPECT_EQ(Submit(1, 11, "a", "127.0.0.2").status, 200);
  EXPECT_EQ(Submit(1, 12, "a", "127.0.0.3").status, 429);  // the id's allowance is spent
  EXPECT_EQ(Submit(2, 12, "b", "127.0.0.2").status, 200);
  EXPECT_EQ(Submit(3, 12, "c", "127.0.0.2").status, 429);  // the address's allowance is spent
  EXPECT_EQ(Submit(3, 12, "c", "127.0.0.4").status, 200);
}

TEST_P(RankingSuite, ListStopsAtOneHundredRowsAndPositionsGoOn) {
  limits.submissionsPerAddressPerMinute = 1000;
  Start();
  for (int id = 1; id <= 104; ++id) ASSERT_EQ(Submit(id, 10000 - id, "p").status, 200);
  const std::string body = Submit(105, 1, "last").body;
  EXPECT_EQ(std::count(body.begin(), body.end(), ','), 200);
  EXPECT_TRUE(body.ends_with(",P105")) << body.substr(body.size() - 20);
}

INSTANTIATE_TEST_SUITE_P(Stores, RankingSuite, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return std::string(info.param); });
}  // namespace
