/*
 * Keeps the ranking in an SQL database through one SqlConnection, running the same statements from
 * store_schema.h on either dialect. Prepare builds the schema in one schema transaction and moves
 * rows out of the old table, and ready_ records that it succeeded. Every operation first calls
 * Ready, which reruns Prepare after any statement has failed and called Failed. Submit and Read
 * retry their Try method once. Rows come back as text and are parsed with atoi and atoll, which
 * give 0 for text that is not a number.
 */
#include "server/ranking_store.h"

#include <chrono>
#include <cstdlib>

#include "server/store_schema.h"

namespace {
int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Columns in the order kTopSql and kAllSql select them: id, name, score, achieved, address.
RankingEntry EntryOf(const SqlRow& row) {
  return {uint16_t(std::atoi(row[0].c_str())), row[1], int32_t(std::atol(row[2].c_str())),
          std::atoll(row[3].c_str()), row[4]};
}
}  // namespace

// The && chain stops at the first failing statement, leaving that statement's message in error.
// The old table is migrated and dropped only when tableExists returned a row.
int RankingStore::Prepare(std::string* error) {
  const SqlDialect& dialect = db_->Dialect();
  std::vector<SqlRow> rows;
  const std::string oldTable = kOldTable;
  auto run = [&](const char* sql) { return db_->Run(sql, {}, nullptr, error) == 0; };
  // lockSchema runs only when the dialect has one.
  bool ok = run(dialect.beginSchema) && (!*dialect.lockSchema || run(dialect.lockSchema));
  for (const char* sql : kSchemaSql) ok = ok && run(sql);
  ok = ok && db_->Run(dialect.tableExists, {oldTable}, &rows, error) == 0;
  if (ok && !rows.empty()) ok = run(kMigrateOldSql) && run(kDropOldSql);
  // ready_ is set only once COMMIT itself succeeds.
  if (ok && run("COMMIT")) {
    ready_ = true;
    return 0;
  }
  // ROLLBACK writes into its own string, so error keeps the words of the first failure.
  std::string ignored;
  db_->Run("ROLLBACK", {}, nullptr, &ignored);
  return -1;
}

int RankingStore::Ready(std::string* error) {
  if (!ready_) ready_ = Prepare(error) == 0;
  return ready_ ? 0 : -1;
}

// After any failure the tables are checked again before the next statement:
// a table dropped by hand, or a database restarted, then comes back by itself.
int RankingStore::Failed() {
  ready_ = false;
  return -1;
}

// Submit and Read try once more after a failure: a connection lost since the
// last statement is then made anew, so a database restart costs no reply.
SubmitResult RankingStore::Submit(const RankingEntry& entry, std::string* error) {
  // Only kSubmitFailed is retried; a ban is final. The failed try has cleared ready_, so the
  // second try runs Prepare first.
  const SubmitResult result = TrySubmit(entry, error);
  return result == kSubmitFailed ? TrySubmit(entry, error) : result;
}

int RankingStore::Read(uint16_t id, const std::string& name, int limit, RankingView* out, std::string* error) {
  return TryRead(id, name, limit, out, error) == 0 ? 0 : TryRead(id, name, limit, out, error);
}

// The comma in "return Failed(), kSubmitFailed" clears ready_ and then returns kSubmitFailed.
SubmitResult RankingStore::TrySubmit(const RankingEntry& e, std::string* error) {
  if (Ready(error) != 0) return kSubmitFailed;
  std::vector<SqlRow> rows;
  // An achievedUs of 0 means the score was reached now.
  const int64_t achieved = e.achievedUs ? e.achievedUs : NowUs();
  if (db_->Run(kBannedSql, {int64_t(e.id), e.name}, &rows, error) != 0) return Failed(), kSubmitFailed;
  if (!rows.empty()) return kSubmitBanned;
  // The upsert changes a row only for a strictly higher score, so a tie keeps the first time and
  // address. kSubmitStored is returned either way.
  if (db_->Run(kSubmitSql, {int64_t(e.id), e.name, int64_t(e.score), achieved, e.address}, nullptr, error) != 0)
    return Failed(), kSubmitFailed;
  return kSubmitStored;
}

int RankingStore::TryRead(uint16_t id, const std::string& name, int limit, RankingView* out, std::string* error) {
  *out = {};
  if (Ready(error) != 0) return -1;
  std::vector<SqlRow> rows;
  if (db_->Run(kTopSql, {int64_t(limit)}, &rows, error) != 0) return Failed();
  for (const SqlRow& row : rows) out->top.push_back(EntryOf(row));
  // Schema ids run from 1 to 65535, so id 0 never matches an entry and asks for the top rows only.
  if (id == 0) return 0;
  if (db_->Run(kOwnSql, {int64_t(id), name}, &rows, error) != 0) return Failed();
  if (rows.empty()) return 0;
  // kOwnSql returns score, achieved, address, then 1 plus the number of entries ahead of this one.
  // With two higher scores the position is 3.
  out->own = {id, name, int32_t(std::atol(rows[0][0].c_str())), std::atoll(rows[0][1].c_str()), rows[0][2]};
  out->position = std::atoll(rows[0][3].c_str());
  return 0;
}

int RankingStore::Remove(uint16_t id, const std::string& name, bool* changed, std::string* error) {
  std::vector<SqlRow> rows;
  // RETURNING yields a row only when an entry was deleted, which is what *changed reports.
  if (Ready(error) != 0 || db_->Run(kRemoveSql, {int64_t(id), name}, &rows, error) != 0) return Failed();
  *changed = !rows.empty();
  return 0;
}

int RankingStore::Ban(uint16_t id, const std::string& name, std::string* error) {
  bool removed;
  // The ban row goes in first, and ON CONFLICT makes a repeated ban succeed. The entry is then
  // removed, and whether one existed is not reported.
  if (Ready(error) != 0 || db_->Run(kBanSql, {int64_t(id), name}, nullptr, error) != 0) return Failed();
  return Remove(id, name, &removed, error);
}

int RankingStore::Unban(uint16_t id, const std::string& name, bool* changed, std::string* error) {
  std::vector<SqlRow> rows;
  if (Ready(error) != 0 || db_->Run(kUnbanSql, {int64_t(id), name}, &rows, error) != 0) return Failed();
  *changed = !rows.empty();
  return 0;
}

int RankingStore::List(std::vector<RankingEntry>* entries, std::vector<RankingEntry>* banned, std::string* error) {
  entries->clear();
  banned->clear();
  std::vector<SqlRow> rows;
  if (Ready(error) != 0 || db_->Run(kAllSql, {}, &rows, error) != 0) return Failed();
  for (const SqlRow& row : rows) entries->push_back(EntryOf(row));
  if (db_->Run(kBansSql, {}, &rows, error) != 0) return Failed();
  // Banned players carry only an id and a name; score and time are 0.
  for (const SqlRow& row : rows) banned->push_back({uint16_t(std::atoi(row[0].c_str())), row[1], 0, 0, ""});
  return 0;
}

std::unique_ptr<RankingStore> OpenSqliteStore(const std::string& path, std::string* error, int waitMs) {
  auto connection = OpenSqliteConnection(path, waitMs, error);
  if (!connection) return nullptr;
  auto store = std::make_unique<RankingStore>(std::move(connection));
  // Preparing here makes a schema or permission problem fail at startup, returning null with the
  // reason in error.
  if (store->Prepare(error) != 0) return nullptr;
  return store;
}

std::unique_ptr<RankingStore> OpenPostgresStore(const std::string& conninfo, std::string* error, int waitMs) {
  auto connection = OpenPostgresConnection(conninfo, waitMs, error);
  if (!connection) return nullptr;
  auto store = std::make_unique<RankingStore>(std::move(connection));
  if (store->Prepare(error) != 0) return nullptr;
  return store;
}
