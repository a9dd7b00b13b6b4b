// dhqr-ranking-load: a bounded loopback load on one or more ranking servers.
// Clients (threads, each from its own loopback address) send a mix of
// submissions, web page reads and day requests at a fixed total rate, each
// request on a connection of its own as the game makes them, and the program
// prints the rate reached, the latency percentiles (from each request's
// scheduled time, so a server falling behind shows) and the errors.
//   dhqr-ranking-load --servers 127.0.0.1:PORT[,127.0.0.1:PORT...] [--clients 64] [--rate 1000]
//                     [--seconds 10]
// Only loopback addresses are accepted; the run stops by itself.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "online/ranking_check.h"

namespace {
using Clock = std::chrono::steady_clock;

struct Target {
  in_addr address;
  uint16_t port;
};

// One request on a new connection from source; true for a 200 reply.
bool Request(const Target& to, const in_addr& source, const std::string& request) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr = source;
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_addr = to.address;
  remote.sin_port = htons(to.port);
  std::string reply;
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
      connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0 &&
      send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
    char buffer[16384];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 5000) == 1) {
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      reply.append(buffer, size_t(n));
    }
  }
  close(fd);
  return reply.starts_with("HTTP/1.1 200") || reply.starts_with("HTTP/1.0 200");
}

std::string Submission(int id, int score, const std::string& name, int key) {
  return "GET /dhqr/rankb.php?qr=1&nan=0&sc=" + std::to_string(score) + "&id=" + std::to_string(id) + "&nm=" + name +
         "&etc=0&chk=" + std::to_string(RankingCheckValue(uint16_t(id), score, key)) + "&key=" + std::to_string(key) +
         " HTTP/1.0\r\n\r\n";
}

int Usage() {
  std::fputs("usage: dhqr-ranking-load --servers 127.0.0.1:PORT[,...] [--clients N] [--rate PER_SECOND] "
             "[--seconds N]\n",
             stderr);
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<Target> targets;
  int clients = 64, rate = 1000, seconds = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i], value = argv[i + 1];
    if (option == "--servers") {
      size_t start = 0;
      while (start < value.size()) {
        const size_t end = std::min(value.find(',', start), value.size());
        const std::string item = value.substr(start, end - start);
        const size_t colon = item.rfind(':');
        Target t{};
        if (colon == std::string::npos || inet_pton(AF_INET, item.substr(0, colon).c_str(), &t.address) != 1 ||
            (ntohl(t.address.s_addr) >> 24) != 127)
          return std::fprintf(stderr, "not a loopback address: %s\n", item.c_str()), 2;
        t.port = uint16_t(std::atoi(item.c_str() + colon + 1));
        targets.push_back(t);
        start = end + 1;
      }
    } else if (option == "--clients") {
      clients = std::clamp(std::atoi(value.c_str()), 1, 256);
    } else if (option == "--rate") {
      rate = std::clamp(std::atoi(value.c_str()), 1, 100000);
    } else if (option == "--seconds") {
      seconds = std::clamp(std::atoi(value.c_str()), 1, 60);
    } else {
      return Usage();
    }
  }
  if (targets.empty()) return Usage();

  const auto interval = std::chrono::duration<double>(double(clients) / rate);
  const Clock::time_point start = Clock::now() + std::chrono::milliseconds(100);
  const Clock::time_point end = start + std::chrono::seconds(seconds);
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  std::atomic<int> errors{0}, submissions{0}, pages{0}, days{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      in_addr source{};
      source.s_addr = htonl((127u << 24) | (3u << 16) | unsigned(c + 1));  // 127.0.3.c
      // Clients start spread over one interval so the rate is even.
      Clock::time_point due = start + std::chrono::duration_cast<Clock::duration>(interval * (double(c) / clients));
      for (int n = 0; due < end; ++n) {
        std::this_thread::sleep_until(due);
        const Target& to = targets[size_t(n + c) % targets.size()];
        std::string request;
        switch (n % 5) {  // two submissions, two page reads and a day request in five
          case 0:
          case 2: {
            const int player = c * 1000 + (n / 5) % 1000;
            request = Submission(1 + player % 65535, 1000 + n, "load" + std::to_string(player), n);
            ++submissions;
            break;
          }
          case 1:
          case 3:
            request = "GET /?lang=" + std::string(n % 2 ? "ja" : "en") + " HTTP/1.0\r\n\r\n";
            ++pages;
            break;
          default:
            request = "GET /day.php HTTP/1.0\r\n\r\n";
            ++days;
        }
        if (!Request(to, source, request)) ++errors;
        latencies[size_t(c)].push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
        due += std::chrono::duration_cast<Clock::duration>(interval);
      }
    });
  for (std::thread& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  auto percentile = [&](double p) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(p * all.size()))]; };
  std::printf("%zu requests (%d submissions, %d page reads, %d day requests) in %.1f s from %d clients on %zu "
              "server(s): %.0f req/s, p50 %.2f ms, p99 %.2f ms, max %.2f ms, %d errors\n",
              all.size(), submissions.load(), pages.load(), days.load(), elapsed, clients, targets.size(),
              double(all.size()) / elapsed, percentile(0.5), percentile(0.99), all.empty() ? 0.0 : all.back(),
              errors.load());
  return errors == 0 ? 0 : 1;
}
