/*
 * Applies the ranking-server setting to the request layer and keeps its text for display; g_text
 * is set only when the address parsed, so a rejected value shows as empty.
 */
#include "online/server_setting.h"

#include "online/http_request.h"
#include "online/ranking_check.h"

namespace {
std::string g_text;
}  // namespace

bool IsRankingServerSetting(const std::string& value) {
  ServerAddress server;
  return value.empty() || ParseServerAddress(value.c_str(), kDefaultRankingPort, &server) == 0;
}

int UseRankingServerSetting(const char* value) {
  ServerAddress server;
  const bool none = !value || !*value;
  const bool good = !none && ParseServerAddress(value, kDefaultRankingPort, &server) == 0;
  // A bad value clears the server, as an empty one does.
  NetSetServer(good ? server : ServerAddress{});
  g_text = good ? value : "";
  return good || none ? 0 : -1;
}

bool RankingServerSet() { return !NetServer().host.empty(); }
const std::string& RankingServerText() { return g_text; }
