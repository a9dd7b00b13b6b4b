// The server's replies: the day markers, and the ranking list read, given the
// player's own line and paged as the ranking screen does.
#include <cstdint>
#include <cstring>
#include <string>

#include "online/ranking_pages.h"
#include "online/reply_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  int32_t day = 0, time = 0;
  ParseDayReply(text, size, &day, &time);

  static RankingList list;
  if (ParseRankingReply(text, size, &list) != 0) return 0;
  if (list.count < 0 || list.count > kRankingTableRows || list.position < 1 || list.position > 999) __builtin_trap();
  AddOwnRankingLine(&list, "me", 1);
  int starts[2];
  const int pages = RankingPageStarts(list, starts);
  std::string rows[kRankingRowsPerPage];
  for (int p = 0; p < pages; ++p) {
    if (starts[p] < 0 || starts[p] >= kRankingTableRows) __builtin_trap();
    FormatRankingPage(list, starts[p], rows);
  }
  for (const RankingEntry& e : list.entries)
    if (std::memchr(e.name, 0, sizeof e.name) == nullptr) __builtin_trap();
  return 0;
}
