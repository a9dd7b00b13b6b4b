#include "online/server_setting.h"

#include "online/http_request.h"
#include "online/ranking_check.h"

int UseRankingServerSetting(const char* value) {
  ServerAddress server;
  const bool good = value && ParseServerAddress(value, kDefaultRankingPort, &server) == 0;
  if (!good) ParseServerAddress(kDefaultRankingServer, kDefaultRankingPort, &server);
  NetSetServer(server);
  return good ? 0 : -1;
}
