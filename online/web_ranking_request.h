// The ranking request shared by the game's ranking screen and dhqr-tool: one
// GET both submits the score and fetches the list; and what the screen shows
// of the list.
#pragma once

#include <cstdint>
#include <string>

#include "online/reply_parse.h"
#include "online/server_address.h"

inline constexpr int kRankingReplyBytes = 60000;
inline constexpr int kRankingRowsPerPage = 15;

struct RankingSubmission {
  uint16_t id;
  int32_t score;
  int32_t key;    // fresh for every submission
  int64_t check;  // RankingCheckValue(id, score, key)
};

// A submission with a new key from KitRandom.
RankingSubmission MakeRankingSubmission(uint16_t id, int32_t score);

// The URL text after "http://": authority, path and query, the name as raw
// UTF-8 (already sanitised, so nothing in it needs escaping).
std::string RankingUrlText(const ServerAddress& server, const RankingSubmission& s, const char* utf8Name);

enum RankingResult { kRankingOk = 0, kRankingFailed = 1, kRankingWindowClosed = -1 };

// Sends the submission with the Shift-JIS name (sanitised here) to NetServer()
// and parses the reply. kRankingFailed for no connection, a name or reply
// that does not convert, or a reply without a list.
RankingResult RequestRanking(const RankingSubmission& s, const char* sjisName, RankingList* out);

// True when the list holds nothing to show ("NO DATA").
bool RankingIsEmpty(const RankingList& list);

// A player below the rows sent gets their own line (rank = position) at their
// row, or right after the last row sent when the list stops short of it, so
// the second page can always show it. Positions beyond the table get none.
void AddOwnRankingLine(RankingList* list, const char* sjisName, int32_t score);

// The first entry of each page: 0, and for a position above 15 a second page
// with the player on its eighth row, kept within the list. Returns the count.
int RankingPageStarts(const RankingList& list, int starts[2]);

// The rows of the page starting at entry first (up to 15, stopping at rank 0),
// written one per line as "Rank.%d : %s : SC.%d", the player's line with the
// name in the highlight colour. Returns the number of rows.
int FormatRankingPage(const RankingList& list, int first, std::string rows[kRankingRowsPerPage]);
