// The ranking table and the statements both stores prepare; the SQL is the
// same for SQLite and PostgreSQL. Values only ever arrive as $n parameters.
#pragma once

inline constexpr const char* kCreateRankingTable =
    "CREATE TABLE IF NOT EXISTS ranking ("
    " id INTEGER PRIMARY KEY CHECK (id BETWEEN 1 AND 65535),"
    " score INTEGER NOT NULL CHECK (score >= 0),"
    " name TEXT NOT NULL,"
    " achieved BIGINT NOT NULL)";
inline constexpr const char* kCreateRankingIndex =
    "CREATE INDEX IF NOT EXISTS ranking_order ON ranking (score DESC, achieved, id)";

// $1 id, $2 score, $3 name, $4 time of the submission (microseconds).
inline constexpr const char* kSubmitSql =
    "INSERT INTO ranking (id, score, name, achieved) VALUES ($1, $2, $3, $4)"
    " ON CONFLICT (id) DO UPDATE SET score = excluded.score, name = excluded.name, achieved = excluded.achieved"
    " WHERE excluded.score > ranking.score";
// $1 the number of rows.
inline constexpr const char* kTopSql = "SELECT score, name FROM ranking ORDER BY score DESC, achieved, id LIMIT $1";
// $1 id: its position in the same order; no row when the id has no score.
inline constexpr const char* kPositionSql =
    "SELECT 1 + (SELECT COUNT(*) FROM ranking o WHERE o.score > r.score"
    " OR (o.score = r.score AND (o.achieved < r.achieved OR (o.achieved = r.achieved AND o.id < r.id))))"
    " FROM ranking r WHERE r.id = $1";
