// What the game and the ranking server must agree on: the paths, the check
// value mixed from a submission's numbers, and the highest score a dungeon can
// reach. The server includes this header, so both sides use the same numbers.
//
// The check value only shows that id, score and key travelled unchanged; its
// mix ships with the game, so it proves nothing about who sent them. The
// server's real guards are the score bound and its rate limits.
#pragma once

#include <cstdint>

inline constexpr const char* kDayPath = "/day.php";
inline constexpr const char* kRankingPath = "/dhqr/rankb.php";
inline constexpr uint16_t kDefaultRankingPort = 47210;

// Rows the server sends at most; the game's table has room for 8 more so a
// player below them can still be shown on the second page.
inline constexpr int kRankingListRows = 100;
// Positions above this are sent as this (the game reads at most three digits).
inline constexpr int kRankingMaxPosition = 999;

// The force of one unit at its ceilings: mpMax 255, the four 16-bit stats at
// 32767, speed and five equipment bonuses at 255, maxHp 32767, the three
// monster regeneration bonuses at 255 and all 11 skill bits; times the 106
// unit records. No dungeon's best total force can exceed it.
inline constexpr int32_t kMaxUnitForce =
    255 + 2 * (4 * 32767 + 255 + 5 * 255) + 32767 + 2 * 3 * 255 + 5 * 11;
inline constexpr int32_t kMaxRankingScore = kMaxUnitForce * 106;

// A fixed mix of the three numbers, kept within 0..2^63-1 so it prints the
// same on both sides. Unsigned arithmetic: wrapping is intended.
constexpr int64_t RankingCheckValue(uint16_t id, int32_t score, int32_t key) {
  uint64_t v = uint64_t(id) * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
  v ^= (uint64_t(uint32_t(score)) + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull;
  v = (v ^ (v >> 31)) * 0x94D049BB133111EBull;
  v += (uint64_t(uint32_t(key)) ^ 0x5851F42D4C957F2Dull) * 0xD6E8FEB86659FD93ull;
  v ^= v >> 29;
  return int64_t(v & 0x7FFFFFFFFFFFFFFFull);
}
