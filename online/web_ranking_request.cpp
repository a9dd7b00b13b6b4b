#include "online/web_ranking_request.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "online/http_request.h"
#include "online/ranking_check.h"
#include "online/ranking_name.h"
#include "platform/kit.h"
#include "text/sjis.h"

RankingSubmission MakeRankingSubmission(uint16_t id, int32_t score) {
  const int32_t key = KitRandom(2147483647);
  return {id, score, key, RankingCheckValue(id, score, key)};
}

std::string RankingUrlText(const ServerAddress& server, const RankingSubmission& s, const char* utf8Name) {
  char query[1400];
  std::snprintf(query, sizeof query, "%s?qr=%d&nan=%d&sc=%d&id=%d&nm=%s&etc=%s&chk=%lld&key=%d", kRankingPath, 1, 0,
                s.score, int(s.id), utf8Name, "0", static_cast<long long>(s.check), s.key);
  return ServerAuthority(server) + query;
}

RankingResult RequestRanking(const RankingSubmission& s, const char* sjisName, RankingList* out) {
  char name[kRankingNameMaxBytes + 1];
  std::snprintf(name, sizeof name, "%s", sjisName);
  name[SjisFitLength(name, kRankingNameMaxBytes)] = 0;
  SanitiseName(name);
  char utf8Name[1024];
  if (SjisToUtf8(name, utf8Name, sizeof utf8Name) < 0) return kRankingFailed;

  std::unique_ptr<char[]> reply(new (std::nothrow) char[kRankingReplyBytes]);
  std::unique_ptr<char[]> converted(new (std::nothrow) char[kRankingReplyBytes]);
  if (!reply || !converted) return kRankingFailed;
  if (NetConnect() != 0) return NetWindowClosed() ? kRankingWindowClosed : kRankingFailed;
  const std::string url = RankingUrlText(NetServer(), s, utf8Name);
  const int received = NetGet(url.c_str(), reply.get(), kRankingReplyBytes);
  NetClose();
  if (NetWindowClosed()) return kRankingWindowClosed;
  if (received <= 0) return kRankingFailed;
  const int length = Utf8ToSjis(reply.get(), converted.get(), kRankingReplyBytes);
  if (length < 0) return kRankingFailed;
  return ParseRankingReply(converted.get(), size_t(length), out) == 0 ? kRankingOk : kRankingFailed;
}

bool RankingIsEmpty(const RankingList& list) { return list.entries[0].score == 0 && list.count <= 1; }

void AddOwnRankingLine(RankingList* list, const char* sjisName, int32_t score) {
  if (list->position <= kRankingListRows) return;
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
  if (second + kRankingRowsPerPage > list.count) second = list.count - kRankingRowsPerPage;
  starts[1] = second < 0 ? 0 : second;
  return 2;
}

int FormatRankingPage(const RankingList& list, int first, std::string rows[kRankingRowsPerPage]) {
  int n = 0;
  for (; n < kRankingRowsPerPage && first + n < kRankingTableRows; ++n) {
    const RankingEntry& e = list.entries[first + n];
    if (e.rank == 0) break;
    char row[128];
    std::snprintf(row, sizeof row, e.rank == list.position ? "Rank.%d : $0%s$- : SC.%d" : "Rank.%d : %s : SC.%d",
                  int(e.rank), e.name, e.score);
    rows[n] = row;
  }
  return n;
}
