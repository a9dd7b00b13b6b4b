// Where the ranking lives: one best score per id. SQLite for a single
// machine, PostgreSQL for a ranking shared by many servers. Every statement is
// prepared once and takes its values as parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct RankingRow {
  int32_t score;
  std::string name;  // UTF-8, already checked
};

class RankingStore {
 public:
  virtual ~RankingStore() = default;
  // Keeps the submission when the id has no score yet or a lower one. 0, or -1.
  virtual int Submit(uint16_t id, int32_t score, const std::string& name) = 0;
  // The best rows, highest first (ties: the earlier score first), and the
  // id's own position in the same order (0 when it has no score). 0, or -1.
  virtual int Fetch(uint16_t id, int limit, std::vector<RankingRow>* rows, int64_t* position) = 0;
};

// Opens (creating when missing) the SQLite file in WAL mode. Null and a
// message in error on failure.
std::unique_ptr<RankingStore> OpenSqliteStore(const std::string& path, std::string* error);
// Connects with a libpq connection string and creates the table when missing.
std::unique_ptr<RankingStore> OpenPostgresStore(const std::string& conninfo, std::string* error);
