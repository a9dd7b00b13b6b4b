/*
 * Client helpers for the server tests. ConnectFrom opens a loopback TCP connection, optionally
 * bound to a chosen source address. Exchange sends a whole request with one send, reads until
 * close or five seconds of silence, then splits status, headers and body. The builders assemble
 * the game's submission URL with a check value.
 */
#include "tests/server/server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

int ConnectFrom(uint16_t port, const char* source) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (source) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    // Port 0 in local lets the system pick the source port; only the address is chosen.
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      close(fd);
      return -1;
    }
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

RawReply Exchange(uint16_t port, const std::string& bytes, const char* source) {
  RawReply reply;
  const int fd = ConnectFrom(port, source);
  if (fd < 0) return reply;
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string all;
  char buffer[4096];
  pollfd p{fd, POLLIN, 0};
  // Stops on close, error, or five seconds without data.
  while (poll(&p, 1, 5000) == 1) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    all.append(buffer, size_t(n));
  }
  close(fd);
  // 0 when there is no status line, for example a silent close.
  if (std::sscanf(all.c_str(), "HTTP/1.%*d %d", &reply.status) != 1) reply.status = 0;
  const size_t end = all.find("\r\n\r\n");
  if (end != std::string::npos) {
    // The headers keep the CRLF of their last line, so every header ends in CRLF.
    reply.headers = all.substr(0, end + 2);
    reply.body = all.substr(end + 4);
  }
  return reply;
}

std::string SubmissionRequestWithCheck(int id, int score, const std::string& name, int key, long long check) {
  return "GET /dhqr/rankb.php?qr=1&nan=0&sc=" + std::to_string(score) + "&id=" + std::to_string(id) + "&nm=" + name +
         "&etc=0&chk=" + std::to_string(check) + "&key=" + std::to_string(key) + " HTTP/1.0\r\n\r\n";
}

std::string SubmissionRequest(int id, int score, const std::string& name, int key) {
  return SubmissionRequestWithCheck(id, score, name, key, RankingCheckValue(uint16_t(id), score, key));
}

std::string WithHeader(const std::string& request, const std::string& line) {
  // The last two bytes (the blank line's CRLF) are cut, so the new line goes before the end:
  // "...HTTP/1.0\r\n" + line + "\r\n\r\n".
  return request.substr(0, request.size() - 2) + line + "\r\n\r\n";
}
