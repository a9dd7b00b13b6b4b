// The packer's match search: for a position, the longest earlier string in the
// 4096-byte window that it repeats (3 to 18 bytes). The search is exact, so the
// parse built on it never loses to a packer that tries every window position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lzss {

constexpr size_t kWindow = 4096;
constexpr size_t kFirstWrite = 4078;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 18;
// The window's initial zero bytes are put in front of the input, so matches
// that begin there are found like any other. More than kMaxMatch of them would
// only repeat the same strings.
constexpr size_t kLead = kMaxMatch;
// Bytes after the input that key and match reads may touch.
constexpr size_t kSlack = 32;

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

inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

struct Match {
  uint32_t length = 0;  // 0: no match of kMinMatch bytes
  uint32_t distance = 0;
};

class MatchFinder {
 public:
  // text: the window before the bytes to pack (kLead zeros at the start of
  // the input), those bytes up to `stop`, then kSlack zero bytes; positions
  // index into it. Matches found never reach past `stop`.
  MatchFinder(const uint8_t* text, size_t stop);
  MatchFinder(const MatchFinder&) = delete;
  MatchFinder& operator=(const MatchFinder&) = delete;
  ~MatchFinder();

  bool ok() const { return tables_ != nullptr; }
  // Every position is inserted once, in order, after any Find at it.
  void Insert(size_t q);
  // The longest match at q when it is at least `atLeast` long (a quicker
  // search when only a long one will do).
  Match Find(size_t q, size_t atLeast = kMinMatch);

 private:
  // Chain 0 holds runs of one byte, keyed by (byte, run length, the byte after
  // the run), so a run's chain holds exactly the runs that match it furthest.
  // Chains 1 to 4 hold every other position keyed by its first 10, 7, 5 and 3
  // bytes. A search walks the longest key's chain first and each shorter one
  // only for lengths below the longer key, since any match that long shares
  // its key: so a walk sees few candidates, and stops once it finds the most
  // its key range allows.
  static constexpr int kChains = 5;
  static constexpr size_t kKeyLength[kChains] = {kMinMatch, 10, 7, 5, 3};
  // Hash heads: about two per position, up to 2^15 a chain.
  static constexpr int kMaxHashBits = 15;

  struct Keys {
    size_t run;  // the run of equal bytes at the position, when kMinMatch or more
    uint32_t key[kChains];  // run: key[0] only; else keys 1 to 4
  };
  uint32_t Hash(uint64_t v) const;
  Keys KeysAt(size_t q) const;
  void Link(int chain, size_t q, uint32_t key);

  const uint8_t* text_;
  size_t stop_;
  int hashBits_;
  int32_t* tables_;  // kChains rings of kWindow, then kChains heads of 2^hashBits_
  int32_t* heads_[kChains] = {};
  size_t lastDistance_ = 1;
  size_t keysAt_ = SIZE_MAX;  // the position `keys_` were last worked out for
  Keys keys_ = {};
  int32_t latestRun_[256][kMaxMatch + 1];  // per byte and run length: the latest position starting such a run
};

// The hot per-position steps, inline for the parse loop.

inline uint32_t MatchFinder::Hash(uint64_t v) const {
  return static_cast<uint32_t>((v * 0x9E3779B97F4A7C15ull) >> (64 - hashBits_));
}

inline MatchFinder::Keys MatchFinder::KeysAt(size_t q) const {
  const uint8_t* p = text_ + q;
  const uint64_t v = Load64(p);
  if (((v ^ (v >> 8)) & 0xFFFF) == 0) {  // the first three bytes alike
    const size_t run = 1 + MatchLength(p, p + 1, kMaxMatch - 1);
    return {run, {Hash((uint64_t{run} << 16) | (run < kMaxMatch ? p[run] << 8 : 0) | p[0])}};
  }
  // The 10-byte key mixes in the 8 bytes that end it.
  return {0, {0, Hash(Load64(p + 2) * 31 + v), Hash(v & 0xFFFFFFFFFFFFFF), Hash(v & 0xFFFFFFFFFF), Hash(v & 0xFFFFFF)}};
}

inline void MatchFinder::Link(int chain, size_t q, uint32_t key) {
  int32_t* head = heads_[chain];
  tables_[chain * kWindow + q % kWindow] = head[key];
  head[key] = static_cast<int32_t>(q);
}

inline void MatchFinder::Insert(size_t q) {
  const Keys keys = keysAt_ == q ? keys_ : KeysAt(q);
  if (keys.run) {
    Link(0, q, keys.key[0]);
    latestRun_[text_[q]][keys.run] = static_cast<int32_t>(q);
  } else {
    Link(1, q, keys.key[1]);
    Link(2, q, keys.key[2]);
    Link(3, q, keys.key[3]);
    Link(4, q, keys.key[4]);
  }
}

}  // namespace lzss
