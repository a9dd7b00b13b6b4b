/*
 * Keeps the ranking in PostgreSQL over a single libpq connection, guarded by one mutex. Open
 * connects; after that, each Submit or Fetch first calls Ready, which reconnects a broken link
 * and, whenever the statements are not prepared, creates the table and index and prepares
 * "submit", "top" and "position". Submit stores a score stamped with the wall-clock time in
 * microseconds; Fetch reads the top rows and the player's position.
 */
#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>

#include "server/ranking_store.h"
#include "server/store_schema.h"

namespace {
// One connection, its statements prepared by name; a broken connection is
// reset and prepared again on the next call.
class PostgresStore final : public RankingStore {
 public:
  ~PostgresStore() override { PQfinish(conn_); }

  bool Open(const std::string& conninfo, std::string* error) {
    // PQconnectdb gives null only when it cannot allocate; a failed connection still returns an
    // object that holds the error text.
    conn_ = PQconnectdb(conninfo.c_str());
    if (conn_) PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);  // "already exists" notes
    if (!Ready()) {
      *error = conn_ ? PQerrorMessage(conn_) : "out of memory";
      while (!error->empty() && error->back() == '\n') error->pop_back();
      return false;
    }
    return true;
  }

  int Submit(uint16_t id, int32_t score, const std::string& name) override {
    // The lock covers the whole statement, so two threads never use the connection at the same
    // time.
    std::lock_guard lock(mutex_);
    if (!Ready()) return -1;
    const std::string values[] = {std::to_string(id), std::to_string(score), name, std::to_string(NowUs())};
    const char* params[] = {values[0].c_str(), values[1].c_str(), values[2].c_str(), values[3].c_str()};
    PGresult* r = PQexecPrepared(conn_, "submit", 4, params, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    return ok ? 0 : -1;
  }

  int Fetch(uint16_t id, int limit, std::vector<RankingRow>* rows, int64_t* position) override {
    std::lock_guard lock(mutex_);
    rows->clear();
    if (!Ready()) return -1;
    const std::string limitText = std::to_string(limit), idText = std::to_string(id);
    const char* limitParam[] = {limitText.c_str()};
    PGresult* r = PQexecPrepared(conn_, "top", 1, limitParam, nullptr, nullptr, 0);
    bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    // Each row is read as score (column 0) and name (column 1); a failed "top" adds no rows.
    for (int i = 0; ok && i < PQntuples(r); ++i)
      rows->push_back({int32_t(std::atol(PQgetvalue(r, i, 0))), PQgetvalue(r, i, 1)});
    PQclear(r);
    const char* idParam[] = {idText.c_str()};
    r = PQexecPrepared(conn_, "position", 1, idParam, nullptr, nullptr, 0);
    ok = ok && PQresultStatus(r) == PGRES_TUPLES_OK;
    *position = ok && PQntuples(r) > 0 ? std::atoll(PQgetvalue(r, 0, 0)) : 0;
    PQclear(r);
    return ok ? 0 : -1;
  }

 private:
  // Connected, with the table and the prepared statements in place.
  bool Ready() {
    if (!conn_) return false;
    if (PQstatus(conn_) != CONNECTION_OK) {
      // PQreset blocks while it reconnects; prepared statements belong to the old session, so they
      // are marked for preparing again.
      PQreset(conn_);
      prepared_ = false;
      if (PQstatus(conn_) != CONNECTION_OK) return false;
    }
    if (prepared_) return true;
    // The table and index are set up before the statements that use them are prepared.
    for (const char* sql : {kCreateRankingTable, kCreateRankingIndex})
      if (!Command(PQexec(conn_, sql))) return false;
    // The && chain stops at the first statement that fails, and prepared_ stays false, so the next
    // call tries everything again.
    prepared_ = Command(PQprepare(conn_, "submit", kSubmitSql, 4, nullptr)) &&
                Command(PQprepare(conn_, "top", kTopSql, 1, nullptr)) &&
                Command(PQprepare(conn_, "position", kPositionSql, 1, nullptr));
    return prepared_;
  }
  // Frees the result in every case; a null result reads as a fatal status, so it counts as
  // failure.
  static bool Command(PGresult* r) {
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    return ok;
  }
  static int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  std::mutex mutex_;
  PGconn* conn_ = nullptr;
  bool prepared_ = false;
};
}  // namespace

std::unique_ptr<RankingStore> OpenPostgresStore(const std::string& conninfo, std::string* error) {
  auto store = std::make_unique<PostgresStore>();
  if (!store->Open(conninfo, error)) return nullptr;
  return store;
}
