// dhqr-tool rank / day: the game's own requests to a ranking server, printed
// as one JSON line, for trying a server from outside the game.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "online/day_check.h"
#include "online/http_request.h"
#include "online/ranking_check.h"
#include "online/ranking_name.h"
#include "online/web_ranking_request.h"
#include "platform/kit.h"
#include "platform/sjis.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/json_text.h"

namespace {
// Finds "--flag VALUE" pairs; false for anything else.
bool ReadFlags(int argc, char** argv, const char* const names[], const char* values[], int count) {
  // Scans argv[1..] in pairs, so "--server h --id 3" fills values[0] and values[1]. A repeated
  // flag keeps its last value, and an unknown flag or a last flag with no value fails.
  for (int i = 1; i < argc; i += 2) {
    int which = -1;
    for (int k = 0; k < count; ++k)
      if (std::strcmp(argv[i], names[k]) == 0) which = k;
    if (which < 0 || i + 1 >= argc) return false;
    values[which] = argv[i + 1];
  }
  // Every flag is required: any entry still null after the scan fails, so callers must start
  // values all null.
  for (int k = 0; k < count; ++k)
    if (!values[k]) return false;
  return true;
}

bool UseServer(const char* text) {
  ServerAddress server;
  // The server is set only after the text parses; on a parse failure nothing is set here.
  if (ParseServerAddress(text, kDefaultRankingPort, &server) != 0) return false;
  NetSetServer(server);
  return true;
}

bool ReadNumber(const char* text, long long low, long long high, long long* out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  // Empty text, trailing characters and out-of-range values are refused; an overflow clamps to the
  // long long limits, which lie outside both ranges used here.
  if (!*text || *end || v < low || v > high) return false;
  *out = v;
  return true;
}

int RunRank(int argc, char** argv) {
  static const char* const kFlags[] = {"--server", "--id", "--score", "--name"};
  const char* values[4] = {};
  long long id, score;
  // id must be within 1..65535 and score within the 32-bit signed range, matching the uint16_t and
  // int32_t casts below.
  if (!ReadFlags(argc, argv, kFlags, values, 4) || !ReadNumber(values[1], 1, 65535, &id) ||
      !ReadNumber(values[2], INT32_MIN, INT32_MAX, &score))
    return DhqrUsage();
  if (!UseServer(values[0])) return DhqrFail("bad server address %s", values[0]);
  // The buffer holds kRankingNameMaxBytes bytes plus one, the limit the failure message names.
  char name[kRankingNameMaxBytes + 1];
  if (Utf8ToSjis(values[3], name, sizeof name) < 0)
    return DhqrFail("the name must be UTF-8 text of at most %d Shift-JIS bytes", kRankingNameMaxBytes);
  // A fresh key per run, as the game draws one per submission.
  KitSeedRandom(uint32_t(std::time(nullptr)) ^ uint32_t(getpid()) << 16);
  const RankingSubmission s = MakeRankingSubmission(uint16_t(id), int32_t(score));
  // Static storage, so the list does not live on the stack.
  static RankingList list;
  if (RequestRanking(s, name, &list) != kRankingOk)
    return DhqrFail("no ranking list from %s (no connection, or the server refused the submission)", values[0]);
  // The submission's own id, score, key and check are printed with the answer, so the values sent
  // can be set against the list returned.
  std::printf("{\"id\":%d,\"score\":%d,\"key\":%d,\"check\":%lld,\"position\":%d,\"entries\":[", int(s.id), s.score,
              s.key, static_cast<long long>(s.check), list.position);
  for (int i = 0; i < list.count; ++i) {
    std::string utf8;
    // Each entry's Shift-JIS name becomes UTF-8 and then an escaped JSON string; entries after the
    // first are preceded by a comma.
    SjisToUtf8(list.entries[i].name, utf8);
    std::printf("%s{\"rank\":%d,\"score\":%d,\"name\":%s}", i ? "," : "", list.entries[i].rank,
                list.entries[i].score, JsonString(utf8).c_str());
  }
  std::printf("]}\n");
  return 0;
}

int RunDay(int argc, char** argv) {
  static const char* const kFlags[] = {"--server"};
  const char* values[1] = {};
  // Only --server is accepted, and it is required.
  if (!ReadFlags(argc, argv, kFlags, values, 1)) return DhqrUsage();
  if (!UseServer(values[0])) return DhqrFail("bad server address %s", values[0]);
  int32_t day = 0, time = 0;
  if (DayCheck(&day, &time) != 0) return DhqrFail("no server day from %s", values[0]);
  std::printf("{\"day\":%d,\"time\":%d}\n", day, time);
  return 0;
}

DhqrRegistrar g_rank({"rank", "--server HOST:PORT --id N --score S --name NAME",
                      "submit a score as the game does; the ranking list and position as JSON", RunRank});
DhqrRegistrar g_day({"day", "--server HOST:PORT", "the server day and time as JSON", RunDay});
}  // namespace
