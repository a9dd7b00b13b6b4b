// dhqr-ranking's command line and configuration file.
#pragma once

#include <string>
#include <vector>

#include "online/server_address.h"
#include "server/ranking_http.h"

struct ServerOptions {
  ServerAddress listen{"127.0.0.1", 0};  // port: kDefaultRankingPort unless given
  std::string database;                  // SQLite file; "" = ranking.db beside the program
  std::string postgres;                  // libpq connection string; wins over database
  std::string dayZone = "UTC";
  ServerLimits limits;
  std::vector<std::string> admin;        // after "admin": the command and its words
};

inline constexpr const char* kServerUsage =
    "usage: dhqr-ranking [OPTIONS]                 serve the day, the ranking and its web page\n"
    "       dhqr-ranking [OPTIONS] admin list      every entry (rank, id, name, score, time, address) and ban\n"
    "       dhqr-ranking [OPTIONS] admin remove|ban|unban ID NAME\n"
    "options:\n"
    "  --config FILE                 read options from FILE first: \"name = value\" lines, names as below\n"
    "                                without the dashes, # comments\n"
    "  --listen HOST:PORT            default 127.0.0.1:47210\n"
    "  --db FILE                     the SQLite ranking (default ranking.db beside the program)\n"
    "  --postgres CONNINFO           a PostgreSQL ranking shared by several servers; keep passwords out of\n"
    "                                CONNINFO (it shows in the process list): use ~/.pgpass or PGPASSFILE\n"
    "  --day-zone ZONE               the zone whose midnight starts a server day (default UTC)\n"
    "  --submissions-per-minute ID,ADDRESS   per id and per address (default 6,30)\n"
    "  --submissions-per-hour N      per address (default 120)\n"
    "  --connections-per-address N   open at once (default 16)\n"
    "  --connection-seconds N        longest a connection may stay open (default 10)\n"
    "  --trusted-proxy ADDR          a reverse proxy whose X-Forwarded-For names the player\n"
    "  --fixed-day DAY               answer every day request with DAY (for tests of the once-a-day battle)\n";

// Reads argv[first..]; "--config FILE" reads the file in its place, and
// "admin" ends the options (the words after it go to out->admin).
// 0, or -1 with a message in error.
int ParseServerOptions(int argc, char** argv, ServerOptions* out, std::string* error);
