/*
 * Offers a RankingStore kept directly in SQLite, with three statements prepared in Open and one
 * mutex serializing Submit and Fetch. Open creates the table and index, then prepares the submit,
 * top and position statements. Submit binds id, score, name and the current time. Fetch fills rows
 * from the top statement and then the player's position. The busy timeout here is fixed at 2000
 * ms.
 */
#include <sqlite3.h>

#include <chrono>
#include <mutex>

#include "server/ranking_store.h"
#include "server/store_schema.h"

namespace {
class SqliteStore final : public RankingStore {
 public:
  ~SqliteStore() override {
    // Null handles are harmless to sqlite3_finalize, so a partly failed Open still cleans up.
    for (sqlite3_stmt* s : {submit_, top_, position_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  bool Open(const std::string& path, std::string* error) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
      return Fail(error);
    sqlite3_busy_timeout(db_, 2000);
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kCreateRankingTable,
                            kCreateRankingIndex})
      if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(error);
    if (sqlite3_prepare_v2(db_, kSubmitSql, -1, &submit_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kTopSql, -1, &top_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kPositionSql, -1, &position_, nullptr) != SQLITE_OK)
      return Fail(error);
    return true;
  }

  int Submit(uint16_t id, int32_t score, const std::string& name) override {
    std::lock_guard lock(mutex_);
    sqlite3_reset(submit_);
    sqlite3_bind_int(submit_, 1, id);
    sqlite3_bind_int(submit_, 2, score);
    // SQLITE_TRANSIENT makes SQLite copy the name before the call returns.
    sqlite3_bind_text(submit_, 3, name.data(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(submit_, 4, NowUs());
    const int rc = sqlite3_step(submit_);
    sqlite3_reset(submit_);
    return rc == SQLITE_DONE ? 0 : -1;
  }

  int Fetch(uint16_t id, int limit, std::vector<RankingRow>* rows, int64_t* position) override {
    std::lock_guard lock(mutex_);
    rows->clear();
    sqlite3_reset(top_);
    sqlite3_bind_int(top_, 1, limit);
    int rc;
    while ((rc = sqlite3_step(top_)) == SQLITE_ROW) {
      // A NULL text becomes an empty string.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(top_, 1));
      rows->push_back({sqlite3_column_int(top_, 0), text ? text : ""});
    }
    sqlite3_reset(top_);
    // On a failed top query the position is not read, and rows may hold the rows already stepped.
    if (rc != SQLITE_DONE) return -1;
    sqlite3_reset(position_);
    sqlite3_bind_int(position_, 1, id);
    rc = sqlite3_step(position_);
    *position = rc == SQLITE_ROW ? sqlite3_column_int64(position_, 0) : 0;
    sqlite3_reset(position_);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? 0 : -1;
  }

 private:
  bool Fail(std::string* error) {
    *error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
  }
  static int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* submit_ = nullptr;
  sqlite3_stmt* top_ = nullptr;
  sqlite3_stmt* position_ = nullptr;
};
}  // namespace

std::unique_ptr<RankingStore> OpenSqliteStore(const std::string& path, std::string* error) {
  auto store = std::make_unique<SqliteStore>();
  if (!store->Open(path, error)) return nullptr;
  return store;
}
