#include "server/ranking_http.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <ctime>

#include "online/ranking_check.h"
#include "server/day_clock.h"
#include "server/submission_check.h"

namespace {
int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string AddressText(MHD_Connection* c) {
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

MHD_Result Reply(MHD_Connection* c, int status, const std::string& body) {
  MHD_Response* r = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()),
                                                    MHD_RESPMEM_MUST_COPY);
  if (!r) return MHD_NO;
  MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain; charset=utf-8");
  MHD_add_response_header(r, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  const MHD_Result result = MHD_queue_response(c, unsigned(status), r);
  MHD_destroy_response(r);
  return result;
}

MHD_Result CountValue(void* count, MHD_ValueKind, const char*, const char*) {
  ++*static_cast<int*>(count);
  return MHD_YES;
}
}  // namespace

struct ServerCallbacks {
  static MHD_Result Handle(void* self, MHD_Connection* c, const char* url, const char* method, const char*,
                           const char*, size_t* uploadSize, void** requestContext) {
    // A body arrives after the reply was queued on the first call: drop it
    // with the connection.
    if (*requestContext != nullptr || *uploadSize != 0) return MHD_NO;
    *requestContext = self;
    return static_cast<RankingServer*>(self)->Handle(c, url, method) == 0 ? MHD_YES : MHD_NO;
  }
  static void Notify(void* self, MHD_Connection* c, void**, MHD_ConnectionNotificationCode code) {
    static_cast<RankingServer*>(self)->Track(c, code == MHD_CONNECTION_NOTIFY_STARTED);
  }
};

RankingServer::RankingServer(RankingStore& store, const ServerLimits& limits, FILE* log)
    : store_(store),
      limits_(limits),
      log_(log),
      perId_(limits.submissionsPerIdPerMinute),
      perAddress_(limits.submissionsPerAddressPerMinute) {}

RankingServer::~RankingServer() { Stop(); }

int RankingServer::Start(const ServerAddress& listen, std::string* error) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(listen.port);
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
  daemon_ = MHD_start_daemon(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ERROR_LOG, listen.port, nullptr, nullptr,
      &ServerCallbacks::Handle, this,
      MHD_OPTION_SOCK_ADDR, reinterpret_cast<const sockaddr*>(&address),
      MHD_OPTION_THREAD_POOL_SIZE, unsigned(limits_.threads),
      MHD_OPTION_CONNECTION_LIMIT, unsigned(limits_.connections),
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, unsigned(limits_.connectionsPerAddress),
      MHD_OPTION_CONNECTION_TIMEOUT, unsigned(limits_.idleSeconds),
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(limits_.requestBytes),
      MHD_OPTION_LISTEN_BACKLOG_SIZE, 256u,
      MHD_OPTION_NOTIFY_CONNECTION, &ServerCallbacks::Notify, this,
      MHD_OPTION_END);
  if (!daemon_) {
    *error = "cannot listen on " + ServerAuthority(listen);
    return -1;
  }
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info ? info->port : listen.port;
  stopping_ = false;
  watchdog_ = std::thread(&RankingServer::Watch, this);
  return 0;
}

void RankingServer::Stop() {
  if (!daemon_) return;
  {
    std::lock_guard lock(trackMutex_);
    stopping_ = true;
  }
  stopSignal_.notify_all();
  watchdog_.join();
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
}

// Ends connections that have been open longer than the limit however busy
// they are, so clients trickling a byte at a time cannot hold their places.
// The entry leaves the map in the close notification, before MHD closes the
// socket, so the descriptor shut here is always still the connection's.
void RankingServer::Watch() {
  std::unique_lock lock(trackMutex_);
  while (!stopping_) {
    stopSignal_.wait_for(lock, std::chrono::milliseconds(250));
    const int64_t nowMs = NowUs() / 1000;
    for (auto& [connection, t] : tracked_) {
      if (t.cut || nowMs - t.startMs < int64_t(limits_.connectionSeconds) * 1000) continue;
      shutdown(t.fd, SHUT_RDWR);
      t.cut = true;
      Log(AddressText(connection).c_str(), "-", "-", 408, t.startMs * 1000, "connection time limit");
    }
  }
}

void RankingServer::Track(MHD_Connection* c, bool started) {
  std::lock_guard lock(trackMutex_);
  if (started) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (info) tracked_[c] = {NowUs() / 1000, info->connect_fd, false};
  } else {
    tracked_.erase(c);
  }
}

std::string RankingServer::DayBody() const {
  int32_t day, seconds;
  ServerDay(std::time(nullptr), &day, &seconds);
  if (limits_.fixedDay >= 0) day = limits_.fixedDay;
  return "#DAY=" + std::to_string(day) + "\n#TIME=" + std::to_string(seconds) + "\n";
}

void RankingServer::RankingReply(const char* address, const SubmissionQuery& query, int* status,
                                 std::string* body, std::string* note) {
  CheckedSubmission s;
  const SubmissionVerdict verdict = CheckSubmission(query, &s);
  *note = SubmissionVerdictName(verdict);
  if (verdict != kSubmissionAccepted) {
    *status = MHD_HTTP_BAD_REQUEST;
    *body = std::string("refused: ") + *note + "\n";
    return;
  }
  *note = "id=" + std::to_string(s.id) + " score=" + std::to_string(s.score);
  const int64_t nowSeconds = NowUs() / 1000000;
  // The address allowance is spent first, so one address cannot use up the
  // allowance of ids it does not own.
  if (!perAddress_.Allow(address, nowSeconds) || !perId_.Allow(std::to_string(s.id), nowSeconds)) {
    *status = MHD_HTTP_TOO_MANY_REQUESTS;
    *body = "refused: too many submissions, try again in a minute\n";
    *note += " rate limited";
    return;
  }
  std::vector<RankingRow> rows;
  int64_t position = 0;
  if (store_.Submit(s.id, s.score, s.name) != 0 || store_.Fetch(s.id, kRankingListRows, &rows, &position) != 0) {
    *status = MHD_HTTP_SERVICE_UNAVAILABLE;
    *body = "refused: storage unavailable\n";
    *note += " storage failed";
    return;
  }
  std::string list = "$";
  for (const RankingRow& row : rows) list += std::to_string(row.score) + "," + row.name + ",";
  if (position > kRankingMaxPosition) position = kRankingMaxPosition;
  list += "P" + std::to_string(position);
  *status = MHD_HTTP_OK;
  *body = std::move(list);
}

// 0 once a reply is queued, -1 to drop the connection.
int RankingServer::Handle(MHD_Connection* c, const char* url, const char* method) {
  const int64_t startUs = NowUs();
  const std::string address = AddressText(c);
  const char* path = PathOf(url);
  int status = MHD_HTTP_OK;
  std::string body, note;
  int headers = 0;
  MHD_get_connection_values(c, MHD_HEADER_KIND, &CountValue, &headers);
  const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
  if (std::strcmp(method, "GET") != 0) {
    status = MHD_HTTP_METHOD_NOT_ALLOWED;
    body = "GET only\n";
  } else if (headers > limits_.headers) {
    status = MHD_HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE;
    body = "too many header lines\n";
  } else if (length && std::strcmp(length, "0") != 0) {
    status = MHD_HTTP_CONTENT_TOO_LARGE;
    body = "no request body expected\n";
  } else if (std::strcmp(path, kDayPath) == 0) {
    body = DayBody();
  } else if (std::strcmp(path, kRankingPath) == 0) {
    auto arg = [c](const char* key) { return MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, key); };
    const SubmissionQuery query{arg("sc"), arg("id"), arg("nm"), arg("chk"), arg("key")};
    RankingReply(address.c_str(), query, &status, &body, &note);
  } else {
    status = MHD_HTTP_NOT_FOUND;
    body = "not found\n";
  }
  Log(address.c_str(), method, path, status, startUs, note);
  return Reply(c, status, body) == MHD_YES ? 0 : -1;
}

void RankingServer::Log(const char* address, const char* method, const char* path, int status, int64_t startUs,
                        const std::string& note) {
  if (!log_) return;
  char when[32];
  const time_t now = std::time(nullptr);
  tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
  // The path is printed without its query and cut short: it is the client's text.
  char shownPath[64];
  size_t n = 0;
  for (const char* p = path; *p && *p != '?' && n + 1 < sizeof shownPath; ++p)
    shownPath[n++] = uint8_t(*p) >= 0x20 && uint8_t(*p) < 0x7F ? *p : '?';
  shownPath[n] = 0;
  std::lock_guard lock(logMutex_);
  std::fprintf(log_, "%s %s %s %s %d %lldus%s%s\n", when, address, method, shownPath, status,
               static_cast<long long>(NowUs() - startUs), note.empty() ? "" : " ", note.c_str());
  std::fflush(log_);
}
