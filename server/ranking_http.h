// The ranking server's HTTP side: "/day.php" and "/dhqr/rankb.php" (the
// request line's absolute form included) served by libmicrohttpd on its own
// threads, with every resource a client can hold capped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "online/server_address.h"
#include "server/rate_limit.h"
#include "server/ranking_store.h"
#include "server/submission_check.h"

struct MHD_Daemon;
struct MHD_Connection;

struct ServerLimits {
  int requestBytes = 8192;          // request line and headers together
  int headers = 32;
  int connectionSeconds = 10;       // from accept to close, however busy
  int idleSeconds = 5;
  int connectionsPerAddress = 16;
  int connections = 1000;
  int submissionsPerIdPerMinute = 6;
  int submissionsPerAddressPerMinute = 30;
  int threads = 4;
  int fixedDay = -1;                // >= 0: the day every reply names (tests), else the clock's
};

class RankingServer {
 public:
  // log gets one line per request (null: none). Neither is owned.
  RankingServer(RankingStore& store, const ServerLimits& limits, FILE* log);
  ~RankingServer();
  RankingServer(const RankingServer&) = delete;
  RankingServer& operator=(const RankingServer&) = delete;

  // Listens on an IPv4 address (port 0 picks a free one). 0, or -1 and error.
  int Start(const ServerAddress& listen, std::string* error);
  uint16_t Port() const { return port_; }
  // Stops accepting, ends every connection and waits for the threads.
  void Stop();

  // The reply bodies, also used by the tests.
  std::string DayBody() const;
  // status: the HTTP status; body: the list reply, or a short reason.
  void RankingReply(const char* address, const SubmissionQuery& query, int* status, std::string* body,
                    std::string* note);

 private:
  struct Tracked {
    int64_t startMs;
    int fd;
    bool cut;
  };
  friend struct ServerCallbacks;
  int Handle(MHD_Connection* c, const char* url, const char* method);
  void Track(MHD_Connection* c, bool started);
  void Watch();
  void Log(const char* address, const char* method, const char* path, int status, int64_t startUs,
           const std::string& note);

  RankingStore& store_;
  ServerLimits limits_;
  FILE* log_;
  RateLimit perId_, perAddress_;
  MHD_Daemon* daemon_ = nullptr;
  uint16_t port_ = 0;
  std::mutex logMutex_;
  std::mutex trackMutex_;
  std::map<MHD_Connection*, Tracked> tracked_;
  std::thread watchdog_;
  std::condition_variable stopSignal_;
  bool stopping_ = false;
};
