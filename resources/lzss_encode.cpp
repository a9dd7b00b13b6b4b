// The packer finds, for every position, the longest match in the window with a
// hash-chain search, then chooses literals and references by an optimal parse
// (fewest bits: 9 per literal, 17 per reference) instead of taking the longest
// match greedily. Every match a greedy packer could use is among those found,
// so the output is never longer than a greedy one's on ordinary data, and is
// usually a few per cent shorter.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "resources/lzss.h"

namespace {
constexpr size_t kWindow = 4096;
constexpr size_t kFirstWrite = 4078;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 18;
// The window's initial zero bytes are put in front of the input, so matches
// that begin there are found like any other. More than kMaxMatch of them would
// only repeat the same strings.
constexpr size_t kLead = kMaxMatch;
constexpr size_t kHashBits = 16;
// Candidates looked at per position before the best so far is taken. Long runs
// and repeats are found on the first candidates; the limit only bounds the
// time on data with many short repeats.
constexpr int kChainLimit = 96;

inline uint32_t Hash3(const uint8_t* p) {
  const uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
  return (v * 2654435761u) >> (32 - kHashBits);
}

// Length of the common start of a and b, at most limit (<= kMaxMatch).
inline size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t limit) {
  size_t n = 0;
  while (n + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + static_cast<size_t>(__builtin_ctzll(x ^ y) >> 3);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

struct Match {
  uint8_t length;     // 0 when no match of kMinMatch bytes exists
  uint16_t distance;  // 1..kWindow back from the position
};

// Fills matches[i] with the longest match at input position i.
void FindMatches(const uint8_t* text, size_t n, Match* matches, int32_t* head, int32_t* prev) {
  std::fill(head, head + (size_t{1} << kHashBits), -1);
  const size_t end = kLead + n;
  // text holds kLead zeros, the input and kMaxMatch zero bytes of slack, so
  // hashing near the end stays inside it.
  auto insert = [&](size_t q) {
    const uint32_t h = Hash3(text + q);
    prev[q % kWindow] = head[h];
    head[h] = static_cast<int32_t>(q);
  };
  for (size_t q = 0; q < kLead; ++q) insert(q);
  size_t lastDistance = 1;
  for (size_t q = kLead; q < end; ++q) {
    const size_t limit = std::min(kMaxMatch, end - q);
    size_t bestLength = 0, bestDistance = 0;
    if (limit >= kMinMatch) {
      // The distance of the previous match first: inside runs and repeats it
      // is already the longest.
      if (lastDistance <= q) {
        bestLength = MatchLength(text + q, text + q - lastDistance, limit);
        bestDistance = lastDistance;
      }
      if (bestLength < limit) {
        int32_t candidate = head[Hash3(text + q)];
        for (int steps = 0; candidate >= 0 && steps < kChainLimit; ++steps) {
          const size_t c = static_cast<size_t>(candidate);
          const size_t distance = q - c;
          if (distance > kWindow) break;
          if (text[c + bestLength] == text[q + bestLength]) {
            const size_t length = MatchLength(text + q, text + c, limit);
            if (length > bestLength) {
              bestLength = length, bestDistance = distance;
              if (length == limit) break;
            }
          }
          // Slots are reused only 4096 positions later, past the window.
          candidate = prev[c % kWindow];
        }
      }
    }
    if (bestLength >= kMinMatch) {
      matches[q - kLead] = {static_cast<uint8_t>(bestLength), static_cast<uint16_t>(bestDistance)};
      lastDistance = bestDistance;
    } else {
      matches[q - kLead] = {0, 0};
    }
    insert(q);
  }
}

// Replaces each matches[i].length by the length chosen at i (0 = literal) so
// that the whole input costs the fewest bits.
void ChooseParse(Match* matches, size_t n) {
  constexpr size_t kRing = 32;  // > kMaxMatch: costs of the next positions
  uint64_t cost[kRing] = {};
  for (size_t i = n; i-- > 0;) {
    const size_t longest = matches[i].length;
    uint64_t best = 9 + cost[(i + 1) % kRing];
    size_t chosen = 0;
    for (size_t length = kMinMatch; length <= longest; ++length) {
      const uint64_t c = 17 + cost[(i + length) % kRing];
      if (c <= best) best = c, chosen = length;
    }
    cost[i % kRing] = best;
    matches[i].length = static_cast<uint8_t>(chosen);
  }
}
}  // namespace

size_t LzssEncode(const uint8_t* in, size_t inSize, uint8_t* out) {
  if (inSize == 0) return 0;
  std::unique_ptr<uint8_t[]> text(new (std::nothrow) uint8_t[kLead + inSize + kMaxMatch]);
  std::unique_ptr<Match[]> matches(new (std::nothrow) Match[inSize]);
  std::unique_ptr<int32_t[]> head(new (std::nothrow) int32_t[(size_t{1} << kHashBits) + kWindow]);
  if (!text || !matches || !head) return 0;
  std::memset(text.get(), 0, kLead);
  std::memcpy(text.get() + kLead, in, inSize);
  std::memset(text.get() + kLead + inSize, 0, kMaxMatch);
  FindMatches(text.get(), inSize, matches.get(), head.get(), head.get() + (size_t{1} << kHashBits));
  ChooseParse(matches.get(), inSize);

  size_t outPos = 0, flagPos = 0;
  unsigned bit = 0x100;  // past the last flag bit: the next item starts a new flag byte
  for (size_t i = 0; i < inSize;) {
    if (bit == 0x100) {
      flagPos = outPos++;
      out[flagPos] = 0;
      bit = 1;
    }
    const Match m = matches[i];
    if (m.length == 0) {
      out[flagPos] |= static_cast<uint8_t>(bit);
      out[outPos++] = in[i++];
    } else {
      const size_t position = (kFirstWrite + i - m.distance) % kWindow;
      out[outPos++] = static_cast<uint8_t>(position);
      out[outPos++] = static_cast<uint8_t>(((position >> 4) & 0xF0) | (m.length - kMinMatch));
      i += m.length;
    }
    bit <<= 1;
  }
  return outPos;
}
