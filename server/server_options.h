// dhqr-ranking's command line.
#pragma once

#include <string>

#include "online/server_address.h"
#include "server/ranking_http.h"

struct ServerOptions {
  ServerAddress listen{"127.0.0.1", 0};  // port: kDefaultRankingPort unless given
  std::string database;                  // SQLite file; "" = ranking.db beside the program
  std::string postgres;                  // libpq connection string; wins over database
  std::string dayZone = "UTC";
  ServerLimits limits;
};

inline constexpr const char* kServerUsage =
    "usage: dhqr-ranking [--listen HOST:PORT] [--db FILE | --postgres CONNINFO] [--day-zone ZONE]\n"
    "                    [--submissions-per-minute ID,ADDRESS] [--connection-seconds N] [--fixed-day DAY]\n"
    "  defaults: --listen 127.0.0.1:47210, --db ranking.db beside the program, --day-zone UTC\n"
    "  --fixed-day answers every day request with DAY (for tests of the once-a-day battle)\n"
    "  keep passwords out of CONNINFO (it shows in the process list): use ~/.pgpass or PGPASSFILE\n";

// 0, or -1 with a message in error.
int ParseServerOptions(int argc, char** argv, ServerOptions* out, std::string* error);
