// A one-connection loopback server for the client tests: records the request
// and answers with the given pieces (a pause before each), or stays silent.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class FakeServer {
 public:
  // silent: accept and read, never answer, close only when destroyed.
  explicit FakeServer(std::vector<std::string> pieces, bool silent = false, int pauseMs = 0)
      : pieces_(std::move(pieces)), silent_(silent), pauseMs_(pauseMs) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 4);
    socklen_t length = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeServer() {
    done_ = true;
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  uint16_t port() const { return port_; }
  // The request bytes as received (complete once the client's reply has come).
  const std::string& request() const { return request_; }

 private:
  void Serve() {
    const int c = accept(listener_, nullptr, nullptr);
    if (c < 0) return;
    char buffer[4096];
    while (request_.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(c, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request_.append(buffer, size_t(n));
    }
    if (silent_) {
      while (!done_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else {
      for (const std::string& piece : pieces_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs_));
        send(c, piece.data(), piece.size(), MSG_NOSIGNAL);
      }
    }
    close(c);
  }

  std::vector<std::string> pieces_;
  bool silent_;
  int pauseMs_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::string request_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};
