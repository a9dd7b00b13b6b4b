// The kit's random generator: PCG32 (XSH-RR), so the same seed gives the same
// sequence on every machine and compiler. The game reseeds it per monster and
// level, so it must never depend on anything but the seed.
#include "platform/kit.h"

namespace {
uint64_t g_state = 0x853c49e6748fea9bULL;
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

uint32_t Next() {
  uint64_t old = g_state;
  g_state = old * kMultiplier + kIncrement;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  uint32_t rot = static_cast<uint32_t>(old >> 59);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}
}  // namespace

void KitSeedRandom(uint32_t seed) {
  g_state = 0;
  Next();
  g_state += seed;
  Next();
}

int KitRandom(int n) {
  if (n <= 0) return 0;
  // Multiply-shift maps the 32-bit draw onto 0..n without a modulo bias worth noting
  // and without a data-dependent number of draws (which would desynchronise replays).
  uint64_t span = static_cast<uint64_t>(n) + 1;
  return static_cast<int>((static_cast<uint64_t>(Next()) * span) >> 32);
}
