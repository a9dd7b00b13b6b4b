// dhqr-ranking: the ranking server. Runs in the foreground until SIGTERM or
// SIGINT, then answers the requests in flight and leaves within a second
// whatever the database does. "admin ..." runs one operator command instead.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "server/day_clock.h"
#include "server/ranking_admin.h"
#include "server/ranking_http.h"
#include "server/ranking_store.h"
#include "server/server_options.h"

namespace {
std::string BesideProgram(const char* name) {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? name : (exe.parent_path() / name).string();
}
}  // namespace

int main(int argc, char** argv) {
  ServerOptions options;
  std::string error;
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kServerUsage, stdout);
    return 0;
  }
  if (ParseServerOptions(argc, argv, &options, &error) != 0) {
    std::fprintf(stderr, "dhqr-ranking: %s\n%s", error.c_str(), kServerUsage);
    return 2;
  }
  if (SetDayZone(options.dayZone.c_str()) != 0) {
    std::fprintf(stderr, "dhqr-ranking: unknown day zone %s\n", options.dayZone.c_str());
    return 2;
  }
  // Signals are taken by sigwait below; every thread started later inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<RankingStore> store;
  std::string storeName;
  if (!options.postgres.empty()) {
    store = OpenPostgresStore(options.postgres, &error);
    storeName = "postgres";  // the connection string may hold a password: never printed
  } else {
    const std::string path = options.database.empty() ? BesideProgram("ranking.db") : options.database;
    store = OpenSqliteStore(path, &error);
    storeName = "sqlite " + path;
  }
  if (!store) {
    std::fprintf(stderr, "dhqr-ranking: cannot use the ranking (%s): %s\n", storeName.c_str(), error.c_str());
    return 1;
  }
  if (!options.admin.empty()) return RunRankingAdmin(*store, options.admin, stdout, stderr);

  options.limits.dayZone = options.dayZone;
  RankingServer server(*store, options.limits, stderr);
  if (server.Start(options.listen, &error) != 0) {
    std::fprintf(stderr, "dhqr-ranking: %s\n", error.c_str());
    return 1;
  }
  // First line on stdout: the address, for scripts and tests that asked for port 0.
  std::printf("listening on %s:%u (%s, day zone %s)\n", options.listen.host.c_str(), unsigned(server.Port()),
              storeName.c_str(), options.dayZone.c_str());
  std::fflush(stdout);
  int received = 0;
  sigwait(&stopSignals, &received);
  std::fprintf(stderr, "dhqr-ranking: %s, stopping\n", received == SIGTERM ? "SIGTERM" : "SIGINT");
  if (!server.Stop()) {
    // The store thread is still waiting for the database: leave without it.
    std::fprintf(stderr, "dhqr-ranking: the database did not answer; stopped without waiting for it\n");
    std::fflush(stderr);
    _exit(0);
  }
  return 0;
}
