// The ranking server's address: a host name or IPv4 address and a port.
#pragma once

#include <cstdint>
#include <string>

struct ServerAddress {
  std::string host;
  uint16_t port = 0;
};

// "host" or "host:port" (port 1..65535; defaultPort when absent). Host names
// hold letters, digits, '-', '.' and '_' only, so the address can go into a
// request line as it stands. 0, or -1 leaving out unchanged.
int ParseServerAddress(const char* text, uint16_t defaultPort, ServerAddress* out);
// "host:port", or just "host" for port 80: the authority part of a URL.
std::string ServerAuthority(const ServerAddress& address);
