// dhqr-ranking admin: the operator's commands against the same store the
// server uses (SQLite or PostgreSQL), safe to run while servers use it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "server/ranking_store.h"

// words: "list" | "remove ID NAME" | "ban ID NAME" | "unban ID NAME".
// Prints to out, complaints to err; returns the exit status (0 done, 1 no
// such player or the store failed, 2 a bad command).
int RunRankingAdmin(RankingStore& store, const std::vector<std::string>& words, FILE* out, FILE* err);
