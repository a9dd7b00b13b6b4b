// The ranking server's HTTP side: "/day.php" and "/dhqr/rankb.php" (the
// request line's absolute form included) for the game, and the ranking's web
// page ("/", "/player?id=ID&name=NAME", each with "lang=ja" for Japanese),
// served by libmicrohttpd on its own threads, with every resource a client can hold capped. Database work runs on
// one store thread (StoreWorker); a request waiting for it is suspended, and
// answered 503 once it has waited longer than the limit.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "online/server_address.h"
#include "server/ranking_page.h"
#include "server/rate_limit.h"
#include "server/ranking_store.h"
#include "server/store_worker.h"
#include "server/submission_check.h"

struct MHD_Daemon;
struct MHD_Connection;

struct ServerLimits {
  int requestBytes = 8192;          // request line and headers together
  int headers = 32;
  int connectionSeconds = 10;       // from accept to close, however busy
  int idleSeconds = 5;
  int connectionsPerAddress = 16;   // open at once (the trusted proxy has none)
  int connections = 1000;
  int submissionsPerIdPerMinute = 6;
  int submissionsPerAddressPerMinute = 30;
  int submissionsPerAddressPerHour = 120;
  int storeWaitMs = 3000;           // a request waits this long for the database, then 503
  int storeQueue = 512;             // requests waiting for the database at most
  int threads = 4;
  int fixedDay = -1;                // >= 0: the day every reply names (tests), else the clock's
  std::string trustedProxy;         // its X-Forwarded-For names the client ("" none)
  std::string dayZone = "UTC";      // named on the web page
};

struct HttpReply {
  int status = 200;
  std::string body;
  const char* contentType = "text/plain; charset=utf-8";
  std::string note;     // for the log
  int retryAfter = 0;   // seconds for a Retry-After header, 0 for none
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
  // Stops accepting, answers the requests still waiting for the database with
  // 503, ends every connection, and waits up to storeWaitMs for the database
  // work in hand. False when that work had not ended: the caller must then
  // leave the process at once without closing the store.
  bool Stop(int storeWaitMs = 500);

  int32_t Day() const;
  std::string DayBody() const;
  // Checks a submission and spends the client's allowances; false with the
  // refusal in reply.
  bool AdmitSubmission(const std::string& address, const SubmissionQuery& query, CheckedSubmission* out,
                       HttpReply* reply);
  // Stores an admitted submission and answers the list (the store thread's part).
  HttpReply StoreSubmission(const CheckedSubmission& s, const std::string& address);
  // The web page: the ranking (id 0) or one player's (the store thread's part).
  HttpReply Page(uint16_t id, const std::string& name, PageLanguage language);

 private:
  struct Pending;
  struct Tracked {
    int64_t startMs;
    int fd;
    bool cut;
    bool counted;  // in live_: waiting for a request or answering one
    std::string address;
  };
  friend struct ServerCallbacks;
  int Handle(MHD_Connection* c, const char* url, const char* method, void** requestContext);
  int Resume(MHD_Connection* c, Pending* pending);
  int Defer(MHD_Connection* c, const std::string& address, const char* method, const char* path,
            int64_t startUs, void** requestContext, std::function<HttpReply()> work);
  void Answer(Pending& p, HttpReply reply);  // with pendingMutex_ held
  void Completed(MHD_Connection* c);
  void Track(MHD_Connection* c, bool started);
  void Count(MHD_Connection* c, bool counted);
  int LiveConnections(const std::string& address);
  void Watch();
  void Log(const std::string& address, const char* method, const char* path, int status, int64_t startUs,
           const std::string& note);

  RankingStore& store_;
  ServerLimits limits_;
  FILE* log_;
  RateLimit perId_, perAddress_, perAddressHour_;
  StoreWorker worker_;
  MHD_Daemon* daemon_ = nullptr;
  uint16_t port_ = 0;
  std::mutex logMutex_;
  std::mutex trackMutex_;
  std::map<MHD_Connection*, Tracked> tracked_;
  // Connections per address waiting for a request or answering one. A
  // connection stops counting once its reply is complete, before the client
  // sees the end of it, so a client's next connection never meets its last.
  std::map<std::string, int> live_;
  std::mutex pendingMutex_;
  std::map<MHD_Connection*, std::shared_ptr<Pending>> pending_;
  bool stopping_ = false;  // under pendingMutex_: nothing more is deferred
  std::thread watchdog_;
  std::condition_variable stopSignal_;
  bool watching_ = false;
};
