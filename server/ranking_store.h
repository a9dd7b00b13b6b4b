// Where the ranking lives: one best score per player, a player being an id
// and a name together (ids are only 16 bits, so two players may share one).
// SQLite for a single machine, PostgreSQL for a ranking shared by many
// servers; the same statements on both. Not thread-safe: the server gives it
// one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/sql_connection.h"

struct RankingEntry {
  uint16_t id = 0;
  std::string name;  // UTF-8, already checked
  int32_t score = 0;
  int64_t achievedUs = 0;  // when the score was first reached (system clock)
  std::string address;     // the client's address then
};

struct RankingView {
  std::vector<RankingEntry> top;  // highest first; ties: the earlier score first
  int64_t position = 0;           // the player's place in the same order, 0 when absent
  RankingEntry own;               // the player's entry when position > 0
};

enum SubmitResult { kSubmitStored, kSubmitBanned, kSubmitFailed };

class RankingStore {
 public:
  explicit RankingStore(std::unique_ptr<SqlConnection> connection) : db_(std::move(connection)) {}

  // Makes the tables when missing and moves a ranking kept by id alone (the
  // first layout) into them. 0, or -1 and the database's words.
  int Prepare(std::string* error);
  // Keeps the entry when its player is not banned and has no score yet or a
  // lower one (then time and address are the new ones).
  SubmitResult Submit(const RankingEntry& entry, std::string* error);
  // The best `limit` entries and the player's own (id 0: none).
  int Read(uint16_t id, const std::string& name, int limit, RankingView* out, std::string* error);

  // Moderation. Remove and Unban tell in *changed whether there was such a
  // player; Ban also removes the player's entry and refuses later submissions.
  int Remove(uint16_t id, const std::string& name, bool* changed, std::string* error);
  int Ban(uint16_t id, const std::string& name, std::string* error);
  int Unban(uint16_t id, const std::string& name, bool* changed, std::string* error);
  // Every entry in ranking order, and every banned player (id and name only).
  int List(std::vector<RankingEntry>* entries, std::vector<RankingEntry>* banned, std::string* error);

 private:
  SubmitResult TrySubmit(const RankingEntry& entry, std::string* error);
  int TryRead(uint16_t id, const std::string& name, int limit, RankingView* out, std::string* error);
  int Ready(std::string* error);  // Prepare once, and again after any failure
  int Failed();
  std::unique_ptr<SqlConnection> db_;
  bool ready_ = false;
};

// The store's waits for a busy or silent database (milliseconds).
inline constexpr int kStoreWaitMs = 2000;

// Opens (creating when missing) the SQLite file in WAL mode, refusing one
// that cannot be written. Null and the reason in error on failure.
std::unique_ptr<RankingStore> OpenSqliteStore(const std::string& path, std::string* error, int waitMs = kStoreWaitMs);
// Connects with a libpq connection string and makes the tables when missing.
std::unique_ptr<RankingStore> OpenPostgresStore(const std::string& conninfo, std::string* error,
                                                int waitMs = kStoreWaitMs);
