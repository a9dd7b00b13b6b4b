// The ranking as clients and the operator see it, once on SQLite and once on
// PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "server/ranking_admin.h"
#include "tests/server/postgres_cluster.h"
#include "tests/server/server_fixture.h"
#include "tests/support/headless.h"

namespace {
// The parameter is "sqlite" or "postgres". SQLite tests get a new TempDir each time. Postgres
// tests share one cluster, so SetUp drops the three tables to start empty, and skips when no
// cluster could be started.
class RankingSuite : public ::testing::TestWithParam<const char*> {
 protected:
  bool Postgres() const { return std::string(GetParam()) == "postgres"; }
  void SetUp() override {
    if (Postgres()) {
      if (!SharedPostgres().running()) GTEST_SKIP() << "no PostgreSQL cluster: " << SharedPostgres().whyNot();
      for (const char* table : {"ranking", "ranking_entry", "ranking_ban"})  // each test starts empty
        Raw(std::string("DROP TABLE IF EXISTS ") + table);
    }
  }
  // A statement on a connection of its own, as another program would run it.
  void Raw(const std::string& sql) {
    // The 2000 is passed to both openers alike. An ASSERT failure here returns from Raw only, but
    // it still marks the test failed.
    std::string error;
    auto db = Postgres() ? OpenPostgresConnection(SharedPostgres().conninfo(), 2000, &error)
                         : OpenSqliteConnection(dir_.File("ranking.db"), 2000, &error);
    ASSERT_TRUE(db) << error;
    ASSERT_EQ(db->Run(sql.c_str(), {}, nullptr, &error), 0) << sql << ": " << error;
  }
  void Open() {
    std::string error;
    store_ = Postgres() ? OpenPostgresStore(SharedPostgres().conninfo(), &error)
                        : OpenSqliteStore(dir_.File("ranking.db"), &error);
    ASSERT_TRUE(store_) << error;
  }
  // Opens the store and starts the server once the test has set its limits.
  uint16_t Start() {
    // A store left open is reused. A test that resets store_ gets a newly opened one, as the
    // start-up migration test does.
    if (!store_) Open();
    server_ = std::make_unique<RankingServer>(*store_, limits, nullptr);
    std::string error;
    EXPECT_EQ(server_->Start({"127.0.0.1", 0}, &error), 0) << error;
    return server_->Port();
  }
  RawReply Submit(int id, int score, const std::string& name, const char* source = nullptr) {
    return Exchange(server_->Port(), SubmissionRequest(id, score, name), source);
  }
  // Both the output and error streams of the admin command go into one memory buffer. text is
  // valid only after fclose, and it is copied into out before it is freed. The return value is the
  // command's status: 0 done, 1 nothing to do, 2 bad words, as the last test shows.
  int Admin(std::vector<std::string> words, std::string* out = nullptr) {
    char* text = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    const int status = RunRankingAdmin(*store_, words, stream, stream);
    std::fclose(stream);
    if (out) *out = text;
    std::free(text);
    return status;
  }

  ServerLimits limits;
  TempDir dir_;
  std::unique_ptr<RankingStore> store_;
  std::unique_ptr<RankingServer> server_;
};

// Replies read "$score,name,...,P<position of this submission>".
TEST_P(RankingSuite, KeepsOneBestScorePerPlayerInOrder) {
  Start();
  EXPECT_EQ(Submit(1, 500, "one").body, "$500,one,P1");
  EXPECT_EQ(Submit(2, 900, "two").body, "$900,two,500,one,P1");
  // Ties keep submission order: the second 900 ranks below the first, so "three" is at P2.
  EXPECT_EQ(Submit(3, 900, "three").body, "$900,two,900,three,500,one,P2");  // the earlier 900 first
  EXPECT_EQ(Submit(1, 300, "one").body, "$900,two,900,three,500,one,P3");  // a lower score changes nothing
  EXPECT_EQ(Submit(1, 1000, "one").body, "$1000,one,900,two,900,three,P1");
  // A second player who drew the same id has a line and a position of their own.
  EXPECT_EQ(Submit(1, 400, "uno").body, "$1000,one,900,two,900,three,400,uno,P4");
  // Resending the same best score leaves one line for "one" and reports P1.
  EXPECT_EQ(Submit(1, 1000, "one").body, "$1000,one,900,two,900,three,400,uno,P1");
}

// The old table has only id as its key. Start-up moves its rows into the new layout, keeping their
// achieved order.
TEST_P(RankingSuite, ARankingKeptByIdAloneMovesOverOnStartUp) {
  Raw("CREATE TABLE ranking (id INTEGER PRIMARY KEY, score INTEGER NOT NULL, name TEXT NOT NULL,"
      " achieved BIGINT NOT NULL)");
  Raw("INSERT INTO ranking VALUES (7, 800, 'seven', 1), (9, 950, 'nine', 2)");
  Start();
  // The same id under another name is a separate line: "other" with 100 comes third, at P3.
  EXPECT_EQ(Submit(7, 100, "other").body, "$950,nine,800,seven,100,other,P3");
  EXPECT_EQ(Submit(7, 900, "seven").body, "$950,nine,900,seven,100,other,P2");
  // The server goes first because it was built on the store.
  server_.reset();  // and again: the old table is gone, nothing moves twice
  store_.reset();
  Start();
  // nine's lower score changes nothing, and the list still has three lines, so the migrated rows
  // were not copied again.
  EXPECT_EQ(Submit(9, 1, "nine").body, "$950,nine,900,seven,100,other,P1");
}

TEST_P(RankingSuite, RefusesWhatTheGameCannotHaveSent) {
  Start();
  const uint16_t port = server_->Port();
  // Each refusal must be a 400 with no ranking in the body. Ids 0 and 65536 are refused, as are
  // scores of -1 and kMaxRankingScore + 1.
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
  // The highest allowed score itself is accepted.
  EXPECT_EQ(Submit(6, kMaxRankingScore, "max").body, "$" + std::to_string(kMaxRankingScore) + ",max,P1");
}

TEST_P(RankingSuite, HostileNamesAreStoredAsHarmlessText) {
  Start();
  struct Case {
    const char* sent;
    const char* stored;
  } const cases[] = {
      {"x');DROP%20TABLE%20ranking_entry;--", "x___DROP_TABLE_ranking_e"},  // cut at 24 bytes
      {"a%26b%2Cc%0Ad%24", "a_b_c_d_"},   // percent-escapes are decoded, then checked
      {"%E9%AD%94%E7%8E%8B", "\xE9\xAD\x94\xE7\x8E\x8B"},  // Japanese stays UTF-8
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEFGHIJKLMNOPQRSTUVWX"},  // 24 bytes in the game's encoding
  };
  // Each case uses its own id and a score of 1000 - id, so every name lands on a line of its own.
  int id = 20;
  for (const Case& c : cases) {
    const RawReply reply = Submit(id, 1000 - id, c.sent);
    EXPECT_EQ(reply.status, 200) << c.sent;
    // The stored name is looked for between commas, as a whole field of the reply.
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
  // Two for id 1 already spend the id's allowance, whatever the address.
  EXPECT_EQ(Submit(1, 12, "a", "127.0.0.3").status, 429);  // the id's allowance is spent
  EXPECT_EQ(Submit(2, 12, "b", "127.0.0.2").status, 200);
  const RawReply spent = Submit(3, 12, "c", "127.0.0.2");  // the address's allowance is spent
  EXPECT_EQ(spent.status, 429);
  EXPECT_NE(spent.headers.find("Retry-After: 60"), std::string::npos) << spent.headers;
  // The refused id 3 from a fresh address passes, so a refusal did not count against the id.
  EXPECT_EQ(Submit(3, 12, "c", "127.0.0.4").status, 200);
}

TEST_P(RankingSuite, AnAddressHasAnHourlyAllowanceToo) {
  limits.submissionsPerAddressPerMinute = 100;
  limits.submissionsPerAddressPerHour = 3;
  Start();
  // Three submissions within the minute allowance of 100 spend the hourly allowance of 3.
  for (int id = 1; id <= 3; ++id) EXPECT_EQ(Submit(id, 100, "p", "127.0.0.2").status, 200);
  const RawReply refused = Submit(4, kMaxRankingScore, "flood", "127.0.0.2");
  EXPECT_EQ(refused.status, 429);
  EXPECT_NE(refused.headers.find("Retry-After: 600"), std::string::npos) << refused.headers;
  // Four lines of 100, and no line for the refused maximum score: the refused submission was not
  // stored.
  EXPECT_EQ(Submit(4, 100, "p", "127.0.0.3").body, "$100,p,100,p,100,p,100,p,P4");
}

// Behind a reverse proxy the limits follow X-Forwarded-For, and only the
// trusted proxy may use it.
TEST_P(RankingSuite, TheTrustedProxyNamesThePlayer) {
  limits.submissionsPerAddressPerMinute = 1;
  limits.trustedProxy = "127.0.0.5";
  Start();
  const uint16_t port = server_->Port();
  auto via = [&](const char* source, int id, const char* forwarded) {
    return Exchange(port, WithHeader(SubmissionRequest(id, 100, "p"), std::string("X-Forwarded-For: ") + forwarded),
                    source)
        .status;
  };
  // Each forwarded address gets one submission a minute.
  EXPECT_EQ(via("127.0.0.5", 1, "198.51.100.1"), 200);
  EXPECT_EQ(via("127.0.0.5", 2, "198.51.100.2"), 200);
  EXPECT_EQ(via("127.0.0.5", 3, "203.0.113.9, 198.51.100.1"), 429);  // the proxy's own entry counts
  EXPECT_EQ(via("127.0.0.6", 4, "198.51.100.3"), 200);               // anyone else: the connection's address
  EXPECT_EQ(via("127.0.0.6", 5, "198.51.100.4"), 429);
}

TEST_P(RankingSuite, ListStopsAtOneHundredRowsAndPositionsGoOn) {
  // Raised so the 105 submissions from one address are all accepted.
  limits.submissionsPerAddressPerMinute = limits.submissionsPerAddressPerHour = 1000;
  Start();
  for (int id = 1; id <= 104; ++id) ASSERT_EQ(Submit(id, 10000 - id, "p").status, 200);
  const std::string body = Submit(105, 1, "last").body;
  // Each listed row adds two commas (after the score and after the name), so 200 commas means
  // exactly 100 rows. "P105" shows the position is still given for a player below the list.
  EXPECT_EQ(std::count(body.begin(), body.end(), ','), 200);
  EXPECT_TRUE(body.ends_with(",P105")) << body.substr(body.size() - 20);
}

TEST_P(RankingSuite, TheOperatorListsRemovesAndBans) {
  Start();
  // The same id under two names makes two entries, so the ban below can name just one of them.
  Submit(1, 900, "forged");
  Submit(1, 500, "honest");
  Submit(2, 700, "other");
  std::string out;
  ASSERT_EQ(Admin({"list"}, &out), 0) << out;
  EXPECT_NE(out.find("1\t1\tforged\t900\t"), std::string::npos) << out;
  EXPECT_NE(out.find("3\t1\thonest\t500\t"), std::string::npos) << out;
  EXPECT_NE(out.find("\t127.0.0.1\n"), std::string::npos) << out;
  EXPECT_EQ(Admin({"ban", "1", "forged"}), 0);
  // After the ban, the banned entry is gone from the list, and the two remaining lines are other
  // then honest.
  EXPECT_EQ(Submit(2, 1, "other").body, "$700,other,500,honest,P1");
  const RawReply banned = Submit(1, 950, "forged");
  EXPECT_EQ(banned.status, 403);
  EXPECT_EQ(banned.body.find('$'), std::string::npos);
  EXPECT_EQ(Admin({"remove", "2", "other"}), 0);
  EXPECT_EQ(Admin({"remove", "2", "other"}, &out), 1) << out;  // nothing left to remove
  ASSERT_EQ(Admin({"list"}, &out), 0);
  EXPECT_NE(out.find("banned\t1\tforged\n"), std::string::npos) << out;
  EXPECT_EQ(Admin({"unban", "1", "forged"}), 0);
  EXPECT_EQ(Admin({"unban", "1", "forged"}), 1);
  // Unbanning lets the player submit again with a new entry.
  EXPECT_EQ(Submit(1, 950, "forged").body, "$950,forged,500,honest,P1");
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"remove", "0", "x"}, {"remove", "70000", "x"}, {"ban", "1"}, {"list", "x"}, {"drop"}})
    EXPECT_EQ(Admin(bad), 2) << bad[0];
}

// The parameter string becomes the test name suffix, as in Stores/RankingSuite.X/sqlite.
INSTANTIATE_TEST_SUITE_P(Stores, RankingSuite, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return std::string(info.param); });
}  // namespace
