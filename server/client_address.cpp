/*
 * Picks the address to count a request against: the player's address, taken from the last
 * X-Forwarded-For entry, and only when the connection comes from the configured proxy and that
 * entry, once trimmed, parses as IPv4 or IPv6; otherwise the peer's address.
 */
#include "server/client_address.h"

#include <arpa/inet.h>

#include <cstring>

std::string ClientAddress(const std::string& peer, const std::string& trustedProxy, const char* forwardedFor) {
  if (trustedProxy.empty() || peer != trustedProxy || !forwardedFor) return peer;
  const char* last = std::strrchr(forwardedFor, ',');
  std::string text = last ? last + 1 : forwardedFor;
  const size_t first = text.find_first_not_of(" \t");
  text = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t") - first + 1);
  // The 16-byte buffer holds an IPv6 address, the larger of the two forms.
  unsigned char parsed[16];
  if (inet_pton(AF_INET, text.c_str(), parsed) == 1 || inet_pton(AF_INET6, text.c_str(), parsed) == 1) return text;
  return peer;
}
