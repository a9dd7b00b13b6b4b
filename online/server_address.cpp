/*
 * Parses and formats host:port addresses; parsing writes out only after every check has passed.
 */
#include "online/server_address.h"

#include <cstring>

namespace {
bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}
}  // namespace

int ParseServerAddress(const char* text, uint16_t defaultPort, ServerAddress* out) {
  if (!text) return -1;
  // The last colon splits host from port, so "a:b:80" has the host "a:b", which fails on its
  // colon.
  const char* colon = std::strrchr(text, ':');
  const size_t hostLength = colon ? size_t(colon - text) : std::strlen(text);
  if (hostLength == 0 || hostLength > 253) return -1;
  for (size_t i = 0; i < hostLength; ++i)
    if (!IsHostChar(text[i])) return -1;
  uint32_t port = defaultPort;
  if (colon) {
    const char* digits = colon + 1;
    // At most five digits keep the sum within 32 bits; the range check below then rejects
    // 65536..99999 and port 0, including a default port of 0.
    if (*digits == 0 || std::strlen(digits) > 5) return -1;
    port = 0;
    for (const char* p = digits; *p; ++p) {
      if (*p < '0' || *p > '9') return -1;
      port = port * 10 + uint32_t(*p - '0');
    }
  }
  if (port == 0 || port > 65535) return -1;
  out->host.assign(text, hostLength);
  out->port = uint16_t(port);
  return 0;
}

std::string ServerAuthority(const ServerAddress& address) {
  if (address.port == 80) return address.host;
  return address.host + ":" + std::to_string(address.port);
}
