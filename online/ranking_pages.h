// What the ranking screen shows of a parsed list: its pages and their rows.
#pragma once

#include <cstdint>
#include <string>

#include "online/reply_parse.h"

inline constexpr int kRankingRowsPerPage = 15;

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
// written one per line as "Rank.%d : %s : SC.%d" (in the player's language),
// the player's line with the name in the highlight colour. Returns the number of rows.
int FormatRankingPage(const RankingList& list, int first, std::string rows[kRankingRowsPerPage]);
