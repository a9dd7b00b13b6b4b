#include <libpq-fe.h>
#include <poll.h>

#include <chrono>
#include <map>
#include <string>

#include "server/sql_connection.h"

namespace {
using Clock = std::chrono::steady_clock;

std::string Trimmed(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.empty() ? "no message from libpq" : text;
}

// One connection made on demand: lost or unanswered, it is dropped, and the
// next statement connects anew (a second after a failed try at the soonest),
// so the store comes back by itself once PostgreSQL does.
class PostgresConnection final : public SqlConnection {
 public:
  PostgresConnection(std::string conninfo, int waitMs) : conninfo_(std::move(conninfo)), waitMs_(waitMs) {}
  ~PostgresConnection() override { Drop(); }

  bool Connect(std::string* error) {
    if (conn_) return true;
    if (lastFailure_ != Clock::time_point() && Clock::now() - lastFailure_ < std::chrono::seconds(1)) {
      *error = lastError_;
      return false;
    }
    // connect_timeout goes first so the operator's string may override it.
    const std::string seconds = std::to_string(std::max(2, (waitMs_ + 999) / 1000));
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {seconds.c_str(), conninfo_.c_str(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      lastError_ = conn_ ? Trimmed(PQerrorMessage(conn_)) : "out of memory";
      lastFailure_ = Clock::now();
      *error = lastError_;
      Drop();
      return false;
    }
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);  // "already exists" notes
    const std::string limit = "SET statement_timeout = " + std::to_string(waitMs_);
    if (!PQsendQuery(conn_, limit.c_str()) || Await(nullptr, error) != 0) return false;
    return true;
  }

  int Run(const char* sql, std::initializer_list<SqlValue> params, std::vector<SqlRow>* rows,
          std::string* error) override {
    if (!Connect(error)) return -1;
    auto [it, fresh] = prepared_.try_emplace(sql, "s" + std::to_string(prepared_.size()));
    if (fresh && (!PQsendPrepare(conn_, it->second.c_str(), sql, int(params.size()), nullptr) ||
                  Await(nullptr, error) != 0)) {
      if (conn_) prepared_.erase(it);
      return -1;
    }
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const SqlValue& value : params) texts.push_back(value.isText ? *value.text : std::to_string(value.number));
    std::vector<const char*> pointers;
    for (const std::string& text : texts) pointers.push_back(text.c_str());
    if (!PQsendQueryPrepared(conn_, it->second.c_str(), int(pointers.size()), pointers.data(), nullptr, nullptr, 0)) {
      *error = Trimmed(PQerrorMessage(conn_));
      Drop();
      return -1;
    }
    return Await(rows, error);
  }

  const SqlDialect& Dialect() const override {
    static const SqlDialect dialect{
        "SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = $1", "BEGIN",
        "SELECT pg_advisory_xact_lock(47210)"};
    return dialect;
  }

 private:
  // Collects every result of the statement sent. PostgreSQL ends a slow
  // statement itself (statement_timeout); a server that does not answer at all
  // is given a second more, then the connection is dropped.
  int Await(std::vector<SqlRow>* rows, std::string* error) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs_ + 1000);
    if (rows) rows->clear();
    bool ok = true;
    for (;;) {
      while (PQisBusy(conn_)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{PQsocket(conn_), POLLIN, 0};
        if (left <= 0 || poll(&p, 1, int(left)) == 0) {
          *error = "PostgreSQL did not answer within " + std::to_string(waitMs_ + 1000) + " ms";
          Drop();
          return -1;
        }
        if (!PQconsumeInput(conn_)) {
          *error = Trimmed(PQerrorMessage(conn_));
          Drop();
          return -1;
        }
      }
      PGresult* r = PQgetResult(conn_);
      if (!r) break;
      const ExecStatusType status = PQresultStatus(r);
      if (status == PGRES_TUPLES_OK && rows) {
        for (int i = 0; i < PQntuples(r); ++i) {
          SqlRow& row = rows->emplace_back();
          for (int c = 0; c < PQnfields(r); ++c) row.emplace_back(PQgetvalue(r, i, c));
        }
      } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && ok) {
        ok = false;
        *error = Trimmed(PQresultErrorMessage(r));
      }
      PQclear(r);
    }
    if (PQstatus(conn_) != CONNECTION_OK) {
      if (ok) *error = Trimmed(PQerrorMessage(conn_));
      Drop();
      return -1;
    }
    return ok ? 0 : -1;
  }

  void Drop() {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    prepared_.clear();
  }

  std::string conninfo_;
  int waitMs_;
  PGconn* conn_ = nullptr;
  std::map<const char*, std::string> prepared_;  // statement text (a constant) -> its name on this connection
  Clock::time_point lastFailure_;  // of the last connection attempt that failed
  std::string lastError_;
};
}  // namespace

std::unique_ptr<SqlConnection> OpenPostgresConnection(const std::string& conninfo, int waitMs, std::string* error) {
  // A string libpq cannot read gets libpq's own words, not an empty line.
  char* message = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &message);
  if (!options) {
    *error = Trimmed(message ? message : "out of memory");
    if (message) PQfreemem(message);
    return nullptr;
  }
  PQconninfoFree(options);
  auto connection = std::make_unique<PostgresConnection>(conninfo, waitMs);
  if (!connection->Connect(error)) return nullptr;
  return connection;
}
