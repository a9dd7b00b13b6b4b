// Whose request it is: the connection's address, or behind a reverse proxy
// the player's, so that limits apply per player and not per proxy.
#pragma once

#include <string>

// peer: the connection's address; trustedProxy: "" for none. Only a
// connection from the trusted proxy may name another address, and then the
// last one in X-Forwarded-For counts (the one the proxy itself added; those
// before it are the client's own words). A value that is not an address
// leaves the peer's.
std::string ClientAddress(const std::string& peer, const std::string& trustedProxy, const char* forwardedFor);
