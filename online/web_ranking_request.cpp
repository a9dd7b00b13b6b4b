/*
 * Builds one ranking request and runs it. The Shift-JIS name is cut, sanitised and converted to
 * UTF-8, then put into the query with the submission's numbers. The query is sent through
 * NetConnect, NetGet and NetClose, and the reply is converted back to Shift-JIS for
 * ParseRankingReply.
 */
#include "online/web_ranking_request.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "online/http_request.h"
#include "online/ranking_check.h"
#include "online/ranking_name.h"
#include "platform/kit.h"
#include "platform/sjis.h"

RankingSubmission MakeRankingSubmission(uint16_t id, int32_t score) {
  const int32_t key = KitRandom(2147483647);
  // The check is mixed from the very numbers sent, so the server can recompute it.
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
  // snprintf cuts at 24 bytes, possibly mid-character; SjisFitLength moves the end back to a
  // character boundary.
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
  // The connection is closed before any result is judged, and a closed window wins over a reply
  // already received.
  NetClose();
  if (NetWindowClosed()) return kRankingWindowClosed;
  if (received <= 0) return kRankingFailed;
  const int length = Utf8ToSjis(reply.get(), converted.get(), kRankingReplyBytes);
  if (length < 0) return kRankingFailed;
  return ParseRankingReply(converted.get(), size_t(length), out) == 0 ? kRankingOk : kRankingFailed;
}
