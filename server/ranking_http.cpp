/*
 * Serves the ranking over HTTP with libmicrohttpd. Handle checks each request's size, method and
 * per-address connection count, then either answers at once (day, refusals, not found) or, for
 * submissions and pages, hands work to the store thread through Defer and suspends the connection.
 * The store thread, or the watchdog once storeWaitMs has passed, fills in the Pending reply
 * through Answer, which resumes the connection; the library then calls Handle again, and that call
 * reaches Resume, which queues the reply. trackMutex_ guards tracked_ and live_, pendingMutex_
 * guards pending_ and each Pending, and logMutex_ keeps log lines whole.
 */
#include "server/ranking_http.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "online/ranking_check.h"
#include "server/client_address.h"
#include "server/day_clock.h"
#include "server/ranking_page.h"
#include "server/submission_check.h"

namespace {
// A steady clock, used for durations and deadlines; log timestamps use std::time.
int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Only IPv4 peers are written out; any other family, or missing info, leaves "?", so all such
// peers share that one key in the per-address counts and allowances.
std::string PeerAddress(MHD_Connection* c) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  char text[INET6_ADDRSTRLEN] = "?";
  if (info && info->client_addr && info->client_addr->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(info->client_addr)->sin_addr, text, sizeof text);
  return text;
}

// "http://authority/path" (the absolute form) becomes "/path".
const char* PathOf(const char* url) {
  if (strncasecmp(url, "http://", 7) != 0) return url;
  const char* slash = std::strchr(url + 7, '/');
  return slash ? slash : "/";
}

MHD_Result Queue(MHD_Connection* c, const HttpReply& reply) {
  // The body is copied into the response, so reply may go away straight after; the response is
  // released once it is queued.
  MHD_Response* r = MHD_create_response_from_buffer(reply.body.size(), const_cast<char*>(reply.body.data()),
                                                    MHD_RESPMEM_MUST_COPY);
  // A response that cannot be made gives MHD_NO, which callers turn into -1, dropping the
  // connection.
  if (!r) return MHD_NO;
  MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType);
  MHD_add_response_header(r, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  if (std::strncmp(reply.contentType, "text/html", 9) == 0) {
    // The page shows players' names: nothing in it may run or load.
    MHD_add_response_header(r, "Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
    MHD_add_response_header(r, "X-Content-Type-Options", "nosniff");
  }
  // Retry-After is sent only for a positive number of seconds.
  if (reply.retryAfter > 0)
    MHD_add_response_header(r, MHD_HTTP_HEADER_RETRY_AFTER, std::to_string(reply.retryAfter).c_str());
  const MHD_Result result = MHD_queue_response(c, unsigned(reply.status), r);
  MHD_destroy_response(r);
  return result;
}

HttpReply Refusal(int status, const char* reason, int retryAfter = 0) {
  HttpReply reply;
  reply.status = status;
  // Every refusal has a plain body of the form "refused: reason".
  reply.body = std::string("refused: ") + reason + "\n";
  reply.retryAfter = retryAfter;
  return reply;
}

// The request's size as it came: the path, the query's keys and values and
// the header lines, each with its separators.
struct RequestSize {
  size_t line = 0;
  size_t headers = 0;
  int headerCount = 0;
};
MHD_Result CountArgument(void* size, MHD_ValueKind, const char* key, const char* value) {
  // Each query argument counts its key, "=" and value when there is a value, and one separator:
  // "id=12" counts 2 + 3 + 1 = 6.
  static_cast<RequestSize*>(size)->line += std::strlen(key) + (value ? std::strlen(value) + 1 : 0) + 1;
  return MHD_YES;
}
MHD_Result CountHeader(void* size, MHD_ValueKind, const char* key, const char* value) {
  auto* s = static_cast<RequestSize*>(size);
  // Key, ": ", value and CRLF, so "Host: a" counts 4 + 1 + 4 = 9.
  s->headers += std::strlen(key) + (value ? std::strlen(value) : 0) + 4;
  ++s->headerCount;
  return MHD_YES;
}

// Marks a request answered on its first call, so a body arriving after it
// drops the connection.
char g_answered;
}  // namespace

// A request waiting for the store thread. Its fields are guarded by the
// server's pendingMutex_.
struct RankingServer::Pending {
  // Kept so that Answer can resume this connection.
  MHD_Connection* connection;
  std::string address;
  std::string method, path;
  // Steady-clock start, used both for the log's duration and for the watchdog's storeWaitMs
  // deadline.
  int64_t startUs;
  // Set once, by whoever answers first (the store thread, the watchdog or Stop); the others see it
  // and do nothing.
  bool answered = false;
  HttpReply reply;
};

struct ServerCallbacks {
  static MHD_Result Handle(void* self, MHD_Connection* c, const char* url, const char* method, const char*,
                           const char*, size_t* uploadSize, void** requestContext) {
    auto* server = static_cast<RankingServer*>(self);
    // A first call (null context) that already reports upload bytes carries a body, and a
    // connection already answered that sends more body is dropped too.
    if (*requestContext == &g_answered || (*requestContext == nullptr && *uploadSize != 0)) return MHD_NO;
    if (*requestContext != nullptr) {
      if (*uploadSize != 0) return MHD_NO;
      // A later call with a Pending context comes after MHD_resume_connection; Resume queues the
      // stored reply, or waits if the call is spurious.
      return server->Resume(c, static_cast<RankingServer::Pending*>(*requestContext)) == 0 ? MHD_YES : MHD_NO;
    }
    return server->Handle(c, url, method, requestContext) == 0 ? MHD_YES : MHD_NO;
  }
  static void Notify(void* self, MHD_Connection* c, void**, MHD_ConnectionNotificationCode code) {
    // Called when a connection opens and when it closes; any code other than STARTED counts as
    // closing.
    static_cast<RankingServer*>(self)->Track(c, code == MHD_CONNECTION_NOTIFY_STARTED);
  }
  static void Completed(void* self, MHD_Connection* c, void** requestContext, MHD_RequestTerminationCode) {
    auto* server = static_cast<RankingServer*>(self);
    // Only deferred requests have a pending_ entry to remove; the connection stops counting as
    // live between keep-alive requests until Handle counts it again.
    if (*requestContext && *requestContext != &g_answered) server->Completed(c);
    server->Count(c, false);
    *requestContext = nullptr;
  }
};

// Submission allowances use windows of 60, 60 and 3600 seconds, and the store thread's queue holds
// at most storeQueue tasks.
RankingServer::RankingServer(RankingStore& store, const ServerLimits& limits, FILE* log)
    : store_(store),
      limits_(limits),
      log_(log),
      perId_(limits.submissionsPerIdPerMinute, 60),
      perAddress_(limits.submissionsPerAddressPerMinute, 60),
      perAddressHour_(limits.submissionsPerAddressPerHour, 3600),
      worker_(size_t(limits.storeQueue)) {}

// A server destroyed without Stop still stops the watchdog, the daemon and the worker.
RankingServer::~RankingServer() { Stop(); }

int RankingServer::Start(const ServerAddress& listen, std::string* error) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(listen.port);
  // The host may be a dotted IPv4 address or a name, which resolves to the first IPv4 result.
  if (inet_pton(AF_INET, listen.host.c_str(), &address.sin_addr) != 1) {
    addrinfo hints{}, *found = nullptr;
    hints.ai_family = AF_INET;
    if (getaddrinfo(listen.host.c_str(), nullptr, &hints, &found) != 0 || !found) {
      *error = "cannot resolve " + listen.host;
      return -1;
    }
    address.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
  }
  // Each connection's memory holds a request up to the limit whatever its
  // shape (the library keeps a record of about 56 bytes for every query value
  // and header line, so a request of bare "&"s needs many times its size) and
  // still has room for the reply's headers. What is larger than the limit is
  // answered 414 or 431 by Handle, and what does not fit at all by the
  // library itself. The memory is mapped on demand: idle room costs nothing.
  const size_t connectionMemory = size_t(limits_.requestBytes) * 64 + 16384;
  daemon_ = MHD_start_daemon(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL | MHD_USE_ERROR_LOG | MHD_ALLOW_SUSPEND_RESUME,
      listen.port, nullptr, nullptr, &ServerCallbacks::Handle, this,
      MHD_OPTION_SOCK_ADDR, reinterpret_cast<const sockaddr*>(&address),
      MHD_OPTION_THREAD_POOL_SIZE, unsigned(limits_.threads),
      MHD_OPTION_CONNECTION_LIMIT, unsigned(limits_.connections),
      MHD_OPTION_CONNECTION_TIMEOUT, unsigned(limits_.idleSeconds),
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, connectionMemory,
      MHD_OPTION_LISTEN_BACKLOG_SIZE, 256u,
      MHD_OPTION_NOTIFY_CONNECTION, &ServerCallbacks::Notify, this,
      MHD_OPTION_NOTIFY_COMPLETED, &ServerCallbacks::Completed, this,
      MHD_OPTION_END);
  if (!daemon_) {
    *error = "cannot listen on " + ServerAuthority(listen);
    return -1;
  }
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  // With port 0 in the options, the port the system chose is read back from the daemon.
  port_ = info ? info->port : listen.port;
  {
    std::lock_guard lock(pendingMutex_);
    // Cleared under the lock that Defer reads it under, so work is accepted again.
    stopping_ = false;
  }
  // Set before the thread starts so that Watch's loop runs.
  watching_ = true;
  watchdog_ = std::thread(&RankingServer::Watch, this);
  return 0;
}

bool RankingServer::Stop(int storeWaitMs) {
  // Returns true straight away when the server was never started or is already stopped.
  if (!daemon_) return true;
  {
    std::lock_guard lock(pendingMutex_);
    // With stopping_ set, Defer posts nothing more, and every request still waiting is answered
    // 503 with Retry-After 10 before the daemon goes away.
    stopping_ = true;
    for (auto& [connection, p] : pending_)
      if (!p->answered) Answer(*p, Refusal(MHD_HTTP_SERVICE_UNAVAILABLE, "the server is stopping", 10));
  }
  {
    // Changed under trackMutex_, which Watch holds apart from its wait, so the notify cannot slip
    // between Watch's check and its wait.
    std::lock_guard lock(trackMutex_);
    watching_ = false;
  }
  stopSignal_.notify_all();
  watchdog_.join();
  // The daemon is stopped only after the watchdog has joined, so Watch never shuts a descriptor of
  // a stopped daemon.
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
  // main takes false to mean the store thread is still waiting for the database and leaves without
  // it.
  return worker_.Stop(storeWaitMs);
}

// Ends connections that have been open longer than the limit however busy
// they are, so clients trickling a byte at a time cannot hold their places,
// and answers requests that waited too long for the database.
// The entry leaves the map in the close notification, before MHD closes the
// socket, so the descriptor shut here is always still the connection's.
void RankingServer::Watch() {
  std::unique_lock lock(trackMutex_);
  while (watching_) {
    // Wakes every 100 ms, or at once when Stop notifies.
    stopSignal_.wait_for(lock, std::chrono::milliseconds(100));
    const int64_t nowUs = NowUs();
    for (auto& [connection, t] : tracked_) {
      // The cut flag ensures each connection is shut only once; with connectionSeconds 30, a
      // connection opened at 1000 ms is cut on the first pass at or after 31000 ms.
      if (t.cut || nowUs / 1000 - t.startMs < int64_t(limits_.connectionSeconds) * 1000) continue;
      // shutdown leaves the descriptor open, so the library still owns it and closes it once it
      // sees the dead socket.
      shutdown(t.fd, SHUT_RDWR);
      t.cut = true;
      // Logged with the connection's start time, so the duration shows how long it was held.
      Log(t.address, "-", "-", 408, t.startMs * 1000, "connection time limit");
    }
    // Taken while trackMutex_ is held; no path here takes the two locks in the other order.
    std::lock_guard pendingLock(pendingMutex_);
    for (auto& [connection, p] : pending_)
      if (!p->answered && nowUs - p->startUs > int64_t(limits_.storeWaitMs) * 1000)
        Answer(*p, Refusal(MHD_HTTP_SERVICE_UNAVAILABLE, "the ranking database is busy, try again later", 30));
  }
}

void RankingServer::Track(MHD_Connection* c, bool started) {
  if (started) {
    // The descriptor is saved for the watchdog's shutdown; it is -1 when the library gives no
    // info.
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
    {
      std::lock_guard lock(trackMutex_);
      tracked_[c] = {NowUs() / 1000, info ? info->connect_fd : -1, info == nullptr, false, PeerAddress(c)};
    }
    // An open connection counts as live from the start, before it sends any request.
    Count(c, true);
  } else {
    // Uncounted before erasing, because Count finds the address through tracked_.
    Count(c, false);
    std::lock_guard lock(trackMutex_);
    tracked_.erase(c);
  }
}

void RankingServer::Count(MHD_Connection* c, bool counted) {
  std::lock_guard lock(trackMutex_);
  auto it = tracked_.find(c);
  // The per-connection flag makes repeated calls from Track, Handle and Completed harmless, so no
  // connection is counted twice or uncounted twice.
  if (it == tracked_.end() || it->second.counted == counted) return;
  it->second.counted = counted;
  if (counted) {
    ++live_[it->second.address];
  } else {
    auto live = live_.find(it->second.address);
    // An address leaves live_ when its count reaches zero, so the map holds only addresses with
    // live connections.
    if (live != live_.end() && --live->second <= 0) live_.erase(live);
  }
}

int RankingServer::LiveConnections(const std::string& address) {
  std::lock_guard lock(trackMutex_);
  auto it = live_.find(address);
  return it == live_.end() ? 0 : it->second;
}

int32_t RankingServer::Day() const {
  int32_t day, seconds;
  ServerDay(std::time(nullptr), &day, &seconds);
  // A fixedDay of zero or more replaces the clock's day.
  return limits_.fixedDay >= 0 ? limits_.fixedDay : day;
}

std::string RankingServer::DayBody() const {
  int32_t day, seconds;
  ServerDay(std::time(nullptr), &day, &seconds);
  // The day comes from Day(), so a fixed day applies, while the seconds come from the clock:
  // "#DAY=n\n#TIME=s\n".
  return "#DAY=" + std::to_string(Day()) + "\n#TIME=" + std::to_string(seconds) + "\n";
}

HttpReply RankingServer::Page(uint16_t id, const std::string& name, PageLanguage language) {
  RankingView view;
  std::string error;
  HttpReply reply;
  // Runs on the store thread; id 0 asks for the list's rows, and a player page asks for none.
  if (store_.Read(id, name, id == 0 ? kRankingListRows : 0, &view, &error) != 0) {
    reply = Refusal(MHD_HTTP_SERVICE_UNAVAILABLE, "the ranking database is unavailable, try again later", 30);
    reply.note = "storage failed: " + error;
    return reply;
  }
  reply.contentType = "text/html; charset=utf-8";
  if (id == 0) {
    reply.body = RankingPageHtml(view, Day(), limits_.dayZone, language);
  } else {
    reply.body = PlayerPageHtml(view, id, name, limits_.dayZone, language);
    // A player with no position still gets the page, but with status 404.
    if (view.position == 0) reply.status = MHD_HTTP_NOT_FOUND;
  }
  return reply;
}

bool RankingServer::AdmitSubmission(const std::string& address, const SubmissionQuery& query,
                                    CheckedSubmission* s, HttpReply* reply) {
  // Format and check failures are refused 400, with the verdict's name as the reason and the note.
  const SubmissionVerdict verdict = CheckSubmission(query, s);
  if (verdict != kSubmissionAccepted) {
    *reply = Refusal(MHD_HTTP_BAD_REQUEST, SubmissionVerdictName(verdict));
    reply->note = SubmissionVerdictName(verdict);
    return false;
  }
  const int64_t nowSeconds = NowUs() / 1000000;
  // The address allowances are spent first, so one address cannot use up the
  // allowance of ids it does not own.
  const bool minute = perAddress_.Allow(address, nowSeconds);
  // The || chain stops at the first refusal, so a refused minute allowance keeps the hour and id
  // allowances from being consulted; Retry-After is 60 for the minute and 600 for the others.
  if (!minute || !perAddressHour_.Allow(address, nowSeconds) || !perId_.Allow(std::to_string(s->id), nowSeconds)) {
    *reply = Refusal(MHD_HTTP_TOO_MANY_REQUESTS, minute ? "too many submissions, try again later"
                                                        : "too many submissions, try again in a minute",
                     minute ? 600 : 60);
    reply->note = "id=" + std::to_string(s->id) + " score=" + std::to_string(s->score) + " rate limited";
    return false;
  }
  return true;
}

// Runs on the store thread: a banned player gets 403, and any other failure to store or read back
// gets 503 with the store's error in the log note.
HttpReply RankingServer::StoreSubmission(const CheckedSubmission& s, const std::string& address) {
  const std::string note = "id=" + std::to_string(s.id) + " score=" + std::to_string(s.score);
  RankingView view;
  std::string error;
  const SubmitResult stored = store_.Submit({s.id, s.name, s.score, 0, address}, &error);
  HttpReply reply;
  if (stored == kSubmitBanned) {
    reply = Refusal(MHD_HTTP_FORBIDDEN, "this player may not enter the ranking");
    reply.note = note + " banned";
    return reply;
  }
  if (stored != kSubmitStored || store_.Read(s.id, s.name, kRankingListRows, &view, &error) != 0) {
    reply = Refusal(MHD_HTTP_SERVICE_UNAVAILABLE, "the ranking database is unavailable, try again later", 30);
    reply.note = note + " storage failed: " + error;
    return reply;
  }
  std::string list = "$";
  // Reply format, for example two rows (900 "A", 800 "B") at position 2: "$900,A,800,B,P2"; the
  // position is capped at kRankingMaxPosition.
  for (const RankingEntry& row : view.top) list += std::to_string(row.score) + "," + row.name + ",";
  list += "P" + std::to_string(std::min<int64_t>(view.position, kRankingMaxPosition));
  reply.body = std::move(list);
  reply.note = note;
  return reply;
}

// 0 once a reply is queued or the request deferred, -1 to drop the connection.
int RankingServer::Handle(MHD_Connection* c, const char* url, const char* method, void** requestContext) {
  const int64_t startUs = NowUs();
  // Counts again because Completed uncounted the connection after its previous request.
  Count(c, true);  // a further request on a kept-alive connection
  const std::string peer = PeerAddress(c);
  const std::string address = ClientAddress(
      peer, limits_.trustedProxy, MHD_lookup_connection_value(c, MHD_HEADER_KIND, "X-Forwarded-For"));
  const char* path = PathOf(url);
  // Sizes are measured as the request arrived, so the limits hold no matter how the library split
  // the request.
  RequestSize size;
  size.line = std::strlen(url);
  MHD_get_connection_values(c, MHD_GET_ARGUMENT_KIND, &CountArgument, &size);
  MHD_get_connection_values(c, MHD_HEADER_KIND, &CountHeader, &size);
  const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
  HttpReply reply;
  // Live connections are counted per peer, not per forwarded address, and the trusted proxy is
  // exempt; the checks run in order, so a request that breaks several limits gets the first
  // refusal.
  if (peer != limits_.trustedProxy && LiveConnections(peer) > limits_.connectionsPerAddress) {
    reply = Refusal(MHD_HTTP_SERVICE_UNAVAILABLE, "too many connections from this address", 5);
  } else if (size.line > size_t(limits_.requestBytes)) {
    reply = Refusal(MHD_HTTP_URI_TOO_LONG, "request line too long");
  } else if (size.headerCount > limits_.headers || size.line + size.headers > size_t(limits_.requestBytes)) {
    reply = Refusal(MHD_HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE, "header lines too large");
  } else if (std::strcmp(method, "GET") != 0) {
    reply = Refusal(MHD_HTTP_METHOD_NOT_ALLOWED, "GET only");
  } else if (length && std::strcmp(length, "0") != 0) {
    reply = Refusal(MHD_HTTP_CONTENT_TOO_LARGE, "no request body expected");
  } else if (std::strcmp(path, kDayPath) == 0) {
    reply.body = DayBody();
  } else if (std::strcmp(path, kRankingPath) == 0) {
    auto arg = [c](const char* key) { return MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, key); };
    const SubmissionQuery query{arg("sc"), arg("id"), arg("nm"), arg("chk"), arg("key")};
    CheckedSubmission s;
    // An admitted submission is deferred; a refused one falls through, with the reply that
    // AdmitSubmission filled in, to the logging below.
    if (AdmitSubmission(address, query, &s, &reply))
      return Defer(c, address, method, path, startUs, requestContext,
                   [this, s, address] { return StoreSubmission(s, address); });
  } else if (std::strcmp(path, "/") == 0 || std::strcmp(path, "/player") == 0) {
    auto arg = [c](const char* key) { return MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, key); };
    const PageLanguage language = PageLanguageOf(arg("lang"));
    // Path "/player" has a second character, and "/" does not.
    const bool player = path[1] != 0;
    const char* idText = arg("id");
    const char* name = arg("name");
    // One to five digits only, so atoi cannot overflow; outside "/player" the id and name are
    // ignored.
    const bool digits = idText && *idText && std::strlen(idText) <= 5 && std::strspn(idText, "0123456789") == std::strlen(idText);
    const int id = player && digits ? std::atoi(idText) : 0;
    if (!player || (id >= 1 && id <= 65535 && name && *name && std::strlen(name) <= 256))
      return Defer(c, address, method, path, startUs, requestContext,
                   [this, id, name = std::string(player ? name : ""), language] {
                     return Page(uint16_t(id), name, language);
                   });
    reply.status = MHD_HTTP_NOT_FOUND;
    reply.body = "no such player\n";
  } else {
    reply.status = MHD_HTTP_NOT_FOUND;
    reply.body = "not found\n";
  }
  Log(address, method, path, reply.status, startUs, reply.note);
  *requestContext = &g_answered;
  return Queue(c, reply) == MHD_YES ? 0 : -1;
}

// Hands work to the store thread and suspends the connection until the
// store thread (or the watchdog, when it waits too long) answers.
int RankingServer::Defer(MHD_Connection* c, const std::string& address, const char* method, const char* path,
                         int64_t startUs, void** requestContext, std::function<HttpReply()> work) {
  // Shared by pending_ and the posted task, so the task can still check and fill it after
  // Completed has removed the map entry.
  auto p = std::make_shared<Pending>();
  *p = {c, address, method, path, startUs, false, {}};
  // The task's first lock waits until this one is released at the end of Defer, after the entry is
  // stored and the connection suspended, so Answer can never resume before the suspend.
  std::unique_lock lock(pendingMutex_);
  // Post fails when the store queue is full, and nothing is posted once stopping_ is set.
  const bool posted = !stopping_ && worker_.Post([this, p, work = std::move(work)] {
    {
      std::lock_guard check(pendingMutex_);
      if (p->answered) return;  // waited too long already
    }
    // The work runs without the lock, so a slow database does not hold up the watchdog or other
    // requests.
    HttpReply reply = work();
    std::lock_guard done(pendingMutex_);
    if (!p->answered) Answer(*p, std::move(reply));
  });
  if (!posted) {
    // Unlocked before logging and queuing, which need no pending state.
    lock.unlock();
    const HttpReply busy = Refusal(MHD_HTTP_SERVICE_UNAVAILABLE, "the server is busy, try again later", 10);
    Log(address, method, path, busy.status, startUs, "store queue full");
    *requestContext = &g_answered;
    return Queue(c, busy) == MHD_YES ? 0 : -1;
  }
  pending_[c] = p;
  *requestContext = p.get();
  MHD_suspend_connection(c);
  return 0;
}

// The caller holds pendingMutex_; resuming makes the library call Handle again, which goes to
// Resume.
void RankingServer::Answer(Pending& p, HttpReply reply) {
  p.reply = std::move(reply);
  p.answered = true;
  MHD_resume_connection(p.connection);
}

int RankingServer::Resume(MHD_Connection* c, Pending* pending) {
  HttpReply reply;
  std::string address, method, path;
  int64_t startUs;
  {
    std::lock_guard lock(pendingMutex_);
    // Returning 0 keeps the connection suspended-in-waiting rather than dropping it.
    if (!pending->answered) return 0;  // a spurious call: still waiting
    // Copied under the lock, so logging and queuing happen outside it.
    reply = pending->reply;
    address = pending->address;
    method = pending->method;
    path = pending->path;
    startUs = pending->startUs;
  }
  Log(address, method.c_str(), path.c_str(), reply.status, startUs, reply.note);
  return Queue(c, reply) == MHD_YES ? 0 : -1;
}

void RankingServer::Completed(MHD_Connection* c) {
  std::lock_guard lock(pendingMutex_);
  // Erasing releases the map's share of the Pending.
  pending_.erase(c);
}

void RankingServer::Log(const std::string& address, const char* method, const char* path, int status,
                        int64_t startUs, const std::string& note) {
  if (!log_) return;
  char when[32];
  const time_t now = std::time(nullptr);
  tm utc{};
  gmtime_r(&now, &utc);
  // The log time is wall-clock UTC, while the duration comes from the steady clock.
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
  // The path is printed without its query and cut short: it is the client's text.
  char shownPath[64];
  size_t n = 0;
  for (const char* p = path; *p && *p != '?' && n + 1 < sizeof shownPath; ++p)
    shownPath[n++] = uint8_t(*p) >= 0x20 && uint8_t(*p) < 0x7F ? *p : '?';
  shownPath[n] = 0;
  // Taken only around the write, so threads never interleave parts of a line.
  std::lock_guard lock(logMutex_);
  std::fprintf(log_, "%s %s %s %s %d %lldus%s%s\n", when, address.c_str(), method, shownPath, status,
               static_cast<long long>(NowUs() - startUs), note.empty() ? "" : " ", note.c_str());
  std::fflush(log_);
}
