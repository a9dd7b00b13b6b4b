#include "online/http_request.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/kit.h"

namespace {
using Clock = std::chrono::steady_clock;

struct NetState {
  ServerAddress server;  // none until the settings name one
  int socket = -1;
  bool connected = false;
  bool windowClosed = false;
  int timeoutMs = kNetRequestTimeoutMs;
  Clock::time_point deadline;
  Clock::time_point lastPump;
};
NetState g_net;

int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? int(left) : 0;
}

// Serves the window at least every kNetPumpIntervalMs, however busy the
// socket is. 0, or -1 once the window is closed.
int PumpWhenDue() {
  const Clock::time_point now = Clock::now();
  if (now - g_net.lastPump < std::chrono::milliseconds(kNetPumpIntervalMs)) return 0;
  g_net.lastPump = now;
  if (KitProcessMessages() >= 0) return 0;
  g_net.windowClosed = true;
  return -1;
}

// Waits for the socket to become ready for events, a slice at a time,
// serving the window between slices and before every return, so a server
// that never stops sending keeps neither the deadline nor the window waiting.
// 1 ready, 0 deadline passed, -1 window closed.
int WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    if (PumpWhenDue() < 0) return -1;
    const int left = MsLeft(deadline);
    if (left == 0) return 0;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, left < kNetPumpIntervalMs ? left : kNetPumpIntervalMs);
    if (n > 0) return 1;
    if (n < 0 && errno != EINTR) return 1;  // let the following call report the error
  }
}

// Name lookup on a helper thread so a slow resolver is bounded by the
// deadline too; an abandoned lookup finishes on its own and frees its record.
struct Lookup {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool found = false;
  sockaddr_in address{};
};

int Resolve(const ServerAddress& server, sockaddr_in* out) {
  out->sin_family = AF_INET;
  out->sin_port = htons(server.port);
  if (inet_pton(AF_INET, server.host.c_str(), &out->sin_addr) == 1) return 0;
  auto lookup = std::make_shared<Lookup>();
  std::thread([lookup, host = server.host] {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const bool ok = getaddrinfo(host.c_str(), nullptr, &hints, &list) == 0 && list;
    std::lock_guard lock(lookup->mutex);
    if (ok) {
      lookup->found = true;
      std::memcpy(&lookup->address, list->ai_addr, sizeof(sockaddr_in));
    }
    if (list) freeaddrinfo(list);
    lookup->finished = true;
    lookup->done.notify_all();
  }).detach();
  std::unique_lock lock(lookup->mutex);
  while (!lookup->finished) {
    if (MsLeft(g_net.deadline) == 0) return -1;
    lookup->done.wait_for(lock, std::chrono::milliseconds(kNetPumpIntervalMs));
    if (lookup->finished) break;
    lock.unlock();
    const int pumped = PumpWhenDue();
    lock.lock();
    if (pumped < 0) return -1;
  }
  if (!lookup->found) return -1;
  out->sin_addr = lookup->address.sin_addr;
  return 0;
}
}  // namespace

void NetSetTimeoutMs(int ms) { g_net.timeoutMs = ms; }
void NetSetServer(const ServerAddress& server) { g_net.server = server; }
const ServerAddress& NetServer() { return g_net.server; }
bool NetWindowClosed() { return g_net.windowClosed; }

int NetConnect() {
  NetClose();
  g_net.windowClosed = false;
  g_net.deadline = Clock::now() + std::chrono::milliseconds(g_net.timeoutMs);
  sockaddr_in address{};
  if (g_net.server.host.empty() || Resolve(g_net.server, &address) != 0) return -1;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  g_net.socket = fd;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    int error = errno;
    if (error == EINPROGRESS) {
      if (WaitFor(fd, POLLOUT, g_net.deadline) != 1) error = ETIMEDOUT;
      else {
        socklen_t length = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
      }
    }
    if (error != 0) {
      close(fd);
      g_net.socket = -1;
      return -1;
    }
  }
  g_net.connected = true;
  return 0;
}

int NetGet(const char* urlText, char* reply, int capacity) {
  if (capacity <= 0) return 0;
  reply[0] = 0;
  if (!g_net.connected) return 0;
  const std::string request = std::string("GET http://") + urlText + " HTTP/1.0\r\n\r\n";
  size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = send(g_net.socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += size_t(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (WaitFor(g_net.socket, POLLOUT, g_net.deadline) != 1) return 0;
    } else {
      return 0;
    }
  }
  // Every read waits for the socket first, so the deadline and the window
  // are checked however fast the data comes.
  int used = 0;
  char chunk[10240];
  while (WaitFor(g_net.socket, POLLIN, g_net.deadline) == 1) {
    const ssize_t n = recv(g_net.socket, chunk, sizeof chunk, 0);
    if (n == 0) break;
    if (n < 0) {
      if (errno != EAGAIN && errno != EINTR) break;
      continue;
    }
    if (used + n > capacity - 1) break;
    std::memcpy(reply + used, chunk, size_t(n));
    used += int(n);
  }
  reply[used] = 0;
  return used;
}

void NetClose() {
  if (g_net.socket < 0) return;
  if (g_net.connected) {
    shutdown(g_net.socket, SHUT_WR);
    // Draining is a courtesy to the peer: never longer than a moment, never
    // past the request's deadline, and not at all once the window is closed.
    const auto drainEnd = std::min(g_net.deadline, Clock::now() + std::chrono::milliseconds(500));
    char discard[64];
    while (!g_net.windowClosed && WaitFor(g_net.socket, POLLIN, drainEnd) == 1) {
      const ssize_t n = recv(g_net.socket, discard, sizeof discard, 0);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
    }
    shutdown(g_net.socket, SHUT_RDWR);
  }
  close(g_net.socket);
  g_net.socket = -1;
  g_net.connected = false;
}
