// A one-connection loopback server for the client tests: records the request
// and answers with the given pieces (a pause before each), or stays silent,
// or sends the pieces over and over until the client goes away.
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
  explicit FakeServer(std::vector<std::string> pieces, bool silent = false, int pauseMs = 0, bool endless = false)
      : pieces_(std::move(pieces)), silent_(silent), pauseMs_(pauseMs), endless_(endless) {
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
      bool open = true;
      do {
        for (size_t i = 0; open && !done_ && i < pieces_.size(); ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs_));
          open = send(c, pieces_[i].data(), pieces_[i].size(), MSG_NOSIGNAL) >= 0;
        }
      } while (endless_ && open && !done_);
    }
    close(c);
  }

  std::vector<std::string> pieces_;
  bool silent_;
  int pauseMs_;
  bool endless_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::string request_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};
