/*
 * Turns a parsed ranking list into the ranking screen's pages. AddOwnRankingLine gives a player
 * below the rows sent a line of their own, which RankingPageStarts and FormatRankingPage then
 * treat like any other row. The second page's start depends on both the player's position and the
 * list's count.
 */
#include "online/ranking_pages.h"

#include <cstdio>
#include <cstring>

#include "online/ranking_check.h"
#include "platform/sjis.h"
#include "text/built_in_words.h"
#include "text/format_text.h"
#include "text/text_table.h"

bool RankingIsEmpty(const RankingList& list) { return list.entries[0].score == 0 && list.count <= 1; }

void AddOwnRankingLine(RankingList* list, const char* sjisName, int32_t score) {
  if (list->position <= kRankingListRows) return;
  // Position 105 in a list of 100 rows gives index 100, right after the last row sent.
  const int index = list->position - 1 < list->count ? list->position - 1 : list->count;
  if (index >= kRankingTableRows) return;
  RankingEntry& e = list->entries[index];
  e.rank = int16_t(list->position);
  e.score = score;
  std::memset(e.name, 0, sizeof e.name);
  std::memcpy(e.name, sjisName, size_t(SjisFitLength(sjisName, kRankingNameBytes - 1)));
  if (index >= list->count) list->count = index + 1;
}

int RankingPageStarts(const RankingList& list, int starts[2]) {
  starts[0] = 0;
  if (list.position <= kRankingRowsPerPage) return 1;
  int second = list.position - 8;
  // Position 20 with 108 rows gives start 12, with the player on row 8; with only 20 rows the
  // start moves back to 5 so the page stays full.
  if (second + kRankingRowsPerPage > list.count) second = list.count - kRankingRowsPerPage;
  starts[1] = second < 0 ? 0 : second;
  return 2;
}

int FormatRankingPage(const RankingList& list, int first, std::string rows[kRankingRowsPerPage]) {
  int n = 0;
  for (; n < kRankingRowsPerPage && first + n < kRankingTableRows; ++n) {
    const RankingEntry& e = list.entries[first + n];
    if (e.rank == 0) break;
    char name[kRankingNameBytes + 8], row[160];
    std::snprintf(name, sizeof name, e.rank == list.position ? "$0%s$-" : "%s", e.name);
    FormatText(row, sizeof row, GameTextOr(429, "Rank.%d : %s : SC.%d"), int(e.rank), name, int(e.score));
    rows[n] = row;
  }
  return n;
}
