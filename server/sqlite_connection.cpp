/*
 * Implements SqlConnection on SQLite. Open creates or opens the file, sets extended result codes,
 * waitMs as the busy timeout, WAL and synchronous NORMAL, then checks that a write lock can be
 * taken. Run prepares each statement on first use and caches it under the address of its text. It
 * binds $n parameters by name and returns every column as text. The cached statements are
 * finalized before the database is closed.
 */
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "server/sql_connection.h"

namespace {
class SqliteConnection final : public SqlConnection {
 public:
  ~SqliteConnection() override {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  bool Open(const std::string& path, int waitMs, std::string* error) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
      return Fail(path, error);
    sqlite3_extended_result_codes(db_, 1);
    // Another process holding a lock makes statements wait up to waitMs before they fail as busy.
    sqlite3_busy_timeout(db_, waitMs);
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"})
      if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(path, error);
    // A store that cannot be written would refuse every submission: find out
    // now. The reserved lock needs the file and, in WAL mode, its folder.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
      return Fail(path, error);
    return true;
  }

  int Run(const char* sql, std::initializer_list<SqlValue> params, std::vector<SqlRow>* rows,
          std::string* error) override {
    // The cache is keyed by pointer, not by the text. SQLite leaves the handle null when preparing
    // fails, so the next Run tries again.
    sqlite3_stmt*& statement = statements_[sql];
    if (!statement && sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
      *error = sqlite3_errmsg(db_);
      return -1;
    }
    // Resetting and clearing bindings keeps values from an earlier call out of parameters this
    // call skips.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    int n = 1;
    for (const SqlValue& value : params) {
      // The n-th value binds to "$n"; kTopSql, for one, has only $1.
      const int index = sqlite3_bind_parameter_index(statement, ("$" + std::to_string(n++)).c_str());
      if (index == 0) continue;  // a parameter the statement does not use
      // SQLITE_STATIC means SQLite does not copy the text, so the caller's strings must live until
      // the step loop ends, as they do for the duration of this call.
      if (value.isText)
        sqlite3_bind_text(statement, index, value.text->data(), int(value.text->size()), SQLITE_STATIC);
      else
        sqlite3_bind_int64(statement, index, value.number);
    }
    if (rows) rows->clear();
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      // Without rows the statement is still stepped to completion.
      if (!rows) continue;
      SqlRow& row = rows->emplace_back();
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        // A NULL column becomes an empty string.
        row.emplace_back(text ? text : "");
      }
    }
    if (rc != SQLITE_DONE) *error = sqlite3_errmsg(db_);
    // Resetting after the last step frees the statement's locks between calls.
    sqlite3_reset(statement);
    return rc == SQLITE_DONE ? 0 : -1;
  }

  const SqlDialect& Dialect() const override {
    // BEGIN IMMEDIATE takes the write lock at once, so only one process at a time runs Prepare's
    // schema work. SQLite needs no separate lock statement.
    static const SqlDialect dialect{"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = $1",
                                    "BEGIN IMMEDIATE", ""};
    return dialect;
  }

 private:
  // The database's words, and where the system has a plainer reason for a
  // store that cannot be written, that too.
  bool Fail(const std::string& path, std::string* error) {
    *error = path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    const std::filesystem::path file(path);
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
    // The file's own permission is reported when it exists. Otherwise the folder's is reported,
    // since WAL files are created beside the database. errno comes from the failed access call.
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0)
      *error += " (the file: " + std::string(std::strerror(errno)) + ")";
    else if (access(folder.c_str(), W_OK) != 0)
      *error += " (its folder " + folder + ", where SQLite keeps its journal: " + std::strerror(errno) + ")";
    return false;
  }

  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> statements_;  // by the statement's text, which is always a constant
};
}  // namespace

std::unique_ptr<SqlConnection> OpenSqliteConnection(const std::string& path, int waitMs, std::string* error) {
  auto connection = std::make_unique<SqliteConnection>();
  if (!connection->Open(path, waitMs, error)) return nullptr;
  return connection;
}
