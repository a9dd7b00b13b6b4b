// One plain HTTP/1.0 request per connection, the whole reply read into the
// caller's buffer. The whole request, reading and the closing drain included,
// ends by one deadline set by NetConnect (kNetRequestTimeoutMs), so a silent,
// slow or endlessly sending server cannot freeze the game, and the window's
// messages are served at least every kNetPumpIntervalMs meanwhile: once the
// window is closed the request stops and NetWindowClosed() turns true.
// kNetRequestTimeoutMs is the game's deadline; NetSetTimeoutMs changes it
// (tests of slow servers).
#pragma once

#include <cstdint>

#include "online/server_address.h"

inline constexpr int kNetRequestTimeoutMs = 5000;
// How often the window is pumped while a request waits.
inline constexpr int kNetPumpIntervalMs = 20;

void NetSetTimeoutMs(int ms);

// The server every request goes to; set from the settings at start-up. An
// empty host is none: every request fails at once.
void NetSetServer(const ServerAddress& server);
const ServerAddress& NetServer();

// Closes any previous connection, resolves the server (IPv4) and connects.
// 0, or -1 (no server or no address, no socket, refused, timed out or window closed).
int NetConnect();
// Sends "GET http://<urlText> HTTP/1.0\r\n\r\n" and reads the reply in chunks
// of up to 10240 bytes until the peer closes, an error or the deadline; a
// chunk that would not fit ends the reading and is dropped. A 0 byte follows
// the data (so at most capacity - 1 bytes). Returns the bytes received, 0 for
// a failed send or nothing received.
int NetGet(const char* urlText, char* reply, int capacity);
// Ends the sending side, drains what still arrives (bounded by the deadline),
// closes the socket. Safe to call when not connected.
void NetClose();
// True when the last request stopped because the window was closed.
bool NetWindowClosed();
