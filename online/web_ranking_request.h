// The ranking request shared by the game's ranking screen and dhqr-tool: one
// GET both submits the score and fetches the list.
#pragma once

#include <cstdint>
#include <string>

#include "online/reply_parse.h"
#include "online/server_address.h"

inline constexpr int kRankingReplyBytes = 60000;

struct RankingSubmission {
  uint16_t id;
  int32_t score;
  int32_t key;    // fresh for every submission
  int64_t check;  // RankingCheckValue(id, score, key)
};

// A submission with a new key from KitRandom.
RankingSubmission MakeRankingSubmission(uint16_t id, int32_t score);

// The URL text after "http://": authority, path and query, the name as raw
// UTF-8 (already sanitised, so nothing in it needs escaping).
std::string RankingUrlText(const ServerAddress& server, const RankingSubmission& s, const char* utf8Name);

enum RankingResult { kRankingOk = 0, kRankingFailed = 1, kRankingWindowClosed = -1 };

// Sends the submission with the Shift-JIS name (sanitised here) to NetServer()
// and parses the reply. kRankingFailed for no connection, a name or reply
// that does not convert, or a reply without a list.
RankingResult RequestRanking(const RankingSubmission& s, const char* sjisName, RankingList* out);
