// The ranking's tables and statements, the same SQL for SQLite and
// PostgreSQL. Values only ever arrive as $n parameters.
#pragma once

inline constexpr const char* kSchemaSql[] = {
    ("CREATE TABLE IF NOT EXISTS ranking_entry ("
     " id INTEGER NOT NULL CHECK (id BETWEEN 1 AND 65535),"
     " name TEXT NOT NULL,"
     " score INTEGER NOT NULL CHECK (score >= 0),"
     " achieved BIGINT NOT NULL,"
     " address TEXT NOT NULL DEFAULT '',"
     " PRIMARY KEY (id, name))"),
    "CREATE INDEX IF NOT EXISTS ranking_entry_order ON ranking_entry (score DESC, achieved, id, name)",
    ("CREATE TABLE IF NOT EXISTS ranking_ban ("
     " id INTEGER NOT NULL, name TEXT NOT NULL, PRIMARY KEY (id, name))"),
};
// The first layout kept one row per id in "ranking"; its rows move over.
inline constexpr const char* kOldTable = "ranking";
inline constexpr const char* kMigrateOldSql =
    "INSERT INTO ranking_entry (id, name, score, achieved)"
    " SELECT id, name, score, achieved FROM ranking WHERE true ON CONFLICT DO NOTHING";
inline constexpr const char* kDropOldSql = "DROP TABLE ranking";

// $1 id, $2 name, $3 score, $4 time (microseconds), $5 address.
inline constexpr const char* kSubmitSql =
    "INSERT INTO ranking_entry (id, name, score, achieved, address) VALUES ($1, $2, $3, $4, $5)"
    " ON CONFLICT (id, name) DO UPDATE SET score = excluded.score, achieved = excluded.achieved,"
    " address = excluded.address WHERE excluded.score > ranking_entry.score";
inline constexpr const char* kBannedSql = "SELECT 1 FROM ranking_ban WHERE id = $1 AND name = $2";
// $1 the number of rows.
inline constexpr const char* kTopSql =
    "SELECT id, name, score, achieved, address FROM ranking_entry ORDER BY score DESC, achieved, id, name LIMIT $1";
inline constexpr const char* kAllSql =
    "SELECT id, name, score, achieved, address FROM ranking_entry ORDER BY score DESC, achieved, id, name";
// $1 id, $2 name: the entry and its position in the same order.
inline constexpr const char* kOwnSql =
    "SELECT r.score, r.achieved, r.address, 1 + (SELECT COUNT(*) FROM ranking_entry o WHERE o.score > r.score"
    " OR (o.score = r.score AND (o.achieved < r.achieved OR (o.achieved = r.achieved"
    " AND (o.id < r.id OR (o.id = r.id AND o.name < r.name))))))"
    " FROM ranking_entry r WHERE r.id = $1 AND r.name = $2";
inline constexpr const char* kRemoveSql = "DELETE FROM ranking_entry WHERE id = $1 AND name = $2 RETURNING id";
inline constexpr const char* kBanSql =
    "INSERT INTO ranking_ban (id, name) VALUES ($1, $2) ON CONFLICT DO NOTHING";
inline constexpr const char* kUnbanSql = "DELETE FROM ranking_ban WHERE id = $1 AND name = $2 RETURNING id";
inline constexpr const char* kBansSql = "SELECT id, name FROM ranking_ban ORDER BY id, name";
