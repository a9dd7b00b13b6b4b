// Readers of the server's replies. Plain functions over bytes, so they can be
// tested and fuzzed without a network.
#pragma once

#include <cstddef>
#include <cstdint>

// The day reply: "#DAY=" anywhere (headers included) followed by a decimal
// number, then, from the number onward, "#TIME=" and a number. 0, or -1 when
// a marker is missing. A number that cannot be read (no digits, out of the
// 32-bit range) leaves its field unchanged.
int ParseDayReply(const char* reply, size_t size, int32_t* day, int32_t* time);

inline constexpr int kRankingTableRows = 108;
inline constexpr int kRankingNameBytes = 38;  // with its 0
inline constexpr int kRankingPositionUnknown = 101;

struct RankingEntry {
  int16_t rank;  // 0 marks the end of the list
  char name[kRankingNameBytes];
  int32_t score;
};

struct RankingList {
  RankingEntry entries[kRankingTableRows];
  int count;     // entries filled
  int position;  // the player's, 1..999; kRankingPositionUnknown when not sent
};

// The ranking reply after conversion to Shift-JIS: the list text follows the
// first "$" (two-byte characters skipped) and reads score "," name "," ...
// then "P" and the player's position in its last four bytes. Names are cut to
// 37 bytes without splitting a character. 0, or -1 when there is no "$" or
// nothing after it.
int ParseRankingReply(const char* text, size_t size, RankingList* out);
