// The ranking server's requests per second on loopback, one connection per
// request as the game makes them: the day check, a submission (a write and
// the list read back, on SQLite), and a minimal static server on the same
// HTTP library for the ratio.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "online/ranking_check.h"
#include "server/ranking_http.h"
#include "server/ranking_store.h"

namespace {
// One request and the whole reply; false when no reply came.
bool Fetch(uint16_t port, const std::string& request) {
  // A new loopback connection for every call, as the game makes them.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // MSG_NOSIGNAL makes a peer that has closed the connection give an error instead of SIGPIPE.
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
            send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size());
  char buffer[16384];
  ssize_t total = 0, n;
  while (ok && (n = recv(fd, buffer, sizeof buffer, 0)) > 0) total += n;
  close(fd);
  // Any reply of at least one byte counts, whatever its status.
  return ok && total > 0;
}

struct RankingFixture {
  RankingFixture() {
    // The process id in the name keeps runs going at the same time from sharing a database file.
    path = std::filesystem::temp_directory_path() / ("dh-bench-ranking-" + std::to_string(getpid()) + ".db");
    std::string error;
    store = OpenSqliteStore(path.string(), &error);
    ServerLimits limits;
    // Limits set this high keep the rate limits from refusing the benchmark's own submissions.
    limits.submissionsPerIdPerMinute = limits.submissionsPerAddressPerMinute = 100000000;
    limits.submissionsPerAddressPerHour = 100000000;
    limits.connectionsPerAddress = 1000;
    server = std::make_unique<RankingServer>(*store, limits, nullptr);
    // Port 0 lets the system pick a free port, which the benchmarks read back with Port().
    server->Start({"127.0.0.1", 0}, &error);
  }
  ~RankingFixture() {
    // The server is destroyed before the store it was built on, and then the database and SQLite's
    // -wal and -shm files are removed.
    server.reset();
    store.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
  }
  std::filesystem::path path;
  std::unique_ptr<RankingStore> store;
  std::unique_ptr<RankingServer> server;
};

RankingFixture& Ranking() {
  // One server and database, shared by the day check and submission benchmarks at every thread
  // count.
  static RankingFixture fixture;
  return fixture;
}

// The same library answering one fixed reply with nothing behind it.
struct StaticServer {
  StaticServer() {
    static const char kBody[] = "#DAY=20000\n#TIME=0\n";
    // With MHD_RESPMEM_PERSISTENT the library uses the buffer in place, so it must outlive the
    // response, which is why kBody is static; sizeof - 1 leaves out the terminating NUL.
    response = MHD_create_response_from_buffer(sizeof kBody - 1, const_cast<char*>(kBody), MHD_RESPMEM_PERSISTENT);
    // A pool of 4 threads polling with epoll and a backlog of 256; port 0 picks a free port, read
    // back on the next line.
    daemon = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL, 0, nullptr, nullptr, &Answer, this,
                              MHD_OPTION_THREAD_POOL_SIZE, 4u, MHD_OPTION_LISTEN_BACKLOG_SIZE, 256u, MHD_OPTION_END);
    port = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
  }
  ~StaticServer() {
    MHD_stop_daemon(daemon);
    MHD_destroy_response(response);
  }
  static MHD_Result Answer(void* self, MHD_Connection* c, const char*, const char*, const char*, const char*,
                           size_t*, void**) {
    // Every request gets the same 200 reply, whatever its method or URL.
    return MHD_queue_response(c, MHD_HTTP_OK, static_cast<StaticServer*>(self)->response);
  }
  MHD_Daemon* daemon;
  MHD_Response* response;
  uint16_t port;
};

void Run(benchmark::State& state, uint16_t port, const std::string& request) {
  for (auto _ : state)
    if (!Fetch(port, request)) state.SkipWithError("no reply");
  state.SetItemsProcessed(state.iterations());
}

void BM_StaticServer(benchmark::State& state) {
  static StaticServer server;
  Run(state, server.port, "GET /day.php HTTP/1.0\r\n\r\n");
}

void BM_DayCheck(benchmark::State& state) {
  Run(state, Ranking().server->Port(), "GET http://127.0.0.1/day.php HTTP/1.0\r\n\r\n");
}

void BM_Submission(benchmark::State& state) {
  // The atomic counter is shared across threads, so every request gets its own n; ids cycle
  // through 1..5000, and chk is computed by RankingCheckValue from the same id, score and key
  // sent.
  static std::atomic<int> next{0};
  const uint16_t port = Ranking().server->Port();
  for (auto _ : state) {
    const int n = next++;
    const int id = 1 + n % 5000, score = 1000 + n, key = n;
    const std::string request = "GET http://127.0.0.1/dhqr/rankb.php?qr=1&nan=0&sc=" + std::to_string(score) +
                                "&id=" + std::to_string(id) + "&nm=Bench&etc=0&chk=" +
                                std::to_string(RankingCheckValue(uint16_t(id), score, key)) +
                                "&key=" + std::to_string(key) + " HTTP/1.0\r\n\r\n";
    if (!Fetch(port, request)) state.SkipWithError("no reply");
  }
  state.SetItemsProcessed(state.iterations());
}

// Each benchmark runs once with 1 thread and once with 4; with real time, items per second is the
// combined wall-clock rate.
BENCHMARK(BM_StaticServer)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_DayCheck)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_Submission)->Threads(1)->Threads(4)->UseRealTime();
}  // namespace
