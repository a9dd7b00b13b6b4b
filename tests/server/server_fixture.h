// The ranking server in-process on a free loopback port, with raw requests
// from chosen loopback source addresses.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "online/ranking_check.h"
#include "server/ranking_http.h"
#include "server/ranking_store.h"

struct RawReply {
  int status = 0;  // 0: no reply (connection closed first)
  std::string headers;
  std::string body;
};

// Sends bytes (from source, an IPv4 loopback address, when given) and reads
// until the server closes.
RawReply Exchange(uint16_t port, const std::string& bytes, const char* source = nullptr);
// A connected socket from source (the caller closes it), -1 on failure.
int ConnectFrom(uint16_t port, const char* source);

// "GET /dhqr/rankb.php?..." for a submission the game would send.
std::string SubmissionRequest(int id, int score, const std::string& name, int key = 12345);
// The request with one more header line.
std::string WithHeader(const std::string& request, const std::string& line);
// The same with a chosen check value.
std::string SubmissionRequestWithCheck(int id, int score, const std::string& name, int key, long long check);
