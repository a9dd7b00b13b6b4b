// The real dhqr-ranking started for a test on a free loopback port, stopped
// with SIGTERM when the test ends.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class RankingServerProcess {
 public:
  // program: the server's path; arguments after "--listen 127.0.0.1:0".
  RankingServerProcess(const std::string& program, const std::vector<std::string>& arguments);
  ~RankingServerProcess();
  RankingServerProcess(const RankingServerProcess&) = delete;
  RankingServerProcess& operator=(const RankingServerProcess&) = delete;

  bool running() const { return pid_ > 0 && port_ != 0; }
  uint16_t port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // SIGTERM and wait: the exit status (-1 when it did not exit normally).
  int Stop();

 private:
  pid_t pid_ = -1;
  uint16_t port_ = 0;
};
