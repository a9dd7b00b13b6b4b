// One database connection as the ranking store uses it: statements with $1..
// parameters, rows back as text, and the few words in which SQLite and
// PostgreSQL differ. Each waits a bounded time for the database, then fails
// with the database's own message.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

struct SqlValue {
  SqlValue(int64_t n) : number(n) {}  // NOLINT: numbers and texts read alike at the call sites
  SqlValue(const std::string& t) : text(&t), isText(true) {}  // NOLINT
  int64_t number = 0;
  const std::string* text = nullptr;
  bool isText = false;
};
using SqlRow = std::vector<std::string>;

struct SqlDialect {
  const char* tableExists;  // $1 a table name: one row when it exists
  const char* beginSchema;  // a transaction that only one process at a time may hold
  const char* lockSchema;   // run after beginSchema ("" for none)
};

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  // Runs one statement (prepared once per connection and kept); rows may be
  // null when none are wanted. 0, or -1 with the database's words in error.
  virtual int Run(const char* sql, std::initializer_list<SqlValue> params, std::vector<SqlRow>* rows,
                  std::string* error) = 0;
  virtual const SqlDialect& Dialect() const = 0;
};

// waitMs bounds every wait for the database: SQLite's busy timeout;
// PostgreSQL's connect_timeout and statement_timeout, and a client-side limit
// for a server that does not answer at all (the connection is then dropped
// and made anew by the next statement). Null and the reason on failure.
std::unique_ptr<SqlConnection> OpenSqliteConnection(const std::string& path, int waitMs, std::string* error);
std::unique_ptr<SqlConnection> OpenPostgresConnection(const std::string& conninfo, int waitMs, std::string* error);
