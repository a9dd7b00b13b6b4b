// The packer: hash chains over the window and a lazy parse. At each step the
// longest match found is taken, unless the position after it starts a match
// at least two bytes longer; then one literal is written first. Matches are
// searched only where an item starts, so positions inside a match cost one
// chain insert each.
//
// Runs of one byte value would fill a plain three-byte hash chain with
// positions that all look alike, hiding the one earlier run of the same length
// that goes on with the same byte. Positions inside a run are therefore
// chained by (byte, run length, the byte after the run) instead, so their
// chain holds exactly the positions that match them furthest.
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
constexpr size_t kHashBits = 15;
// Candidates looked at per search. The best match is nearly always among the
// most recent ones; the limit bounds the time on data with many short repeats.
constexpr int kChainLimit = 32;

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

class MatchFinder {
 public:
  // text: kLead zeros, the input, kMaxMatch bytes of slack; positions are
  // indexes into it, the input starting at kLead.
  MatchFinder(const uint8_t* text, size_t end, int32_t* head, int32_t* prev)
      : text_(text), end_(end), head_(head), prev_(prev) {
    std::fill(head_, head_ + (size_t{1} << kHashBits), -1);
  }

  void Insert(size_t q) {
    size_t run = 0;
    const uint32_t h = Key(q, &run);
    prev_[q % kWindow] = head_[h];
    head_[h] = static_cast<int32_t>(q);
    if (run >= kMinMatch) runEnd_[text_[q]] = q + run;
  }

  // The longest match at q (not yet inserted): its length, 0 when shorter
  // than kMinMatch, and *distance (1..kWindow back).
  size_t Find(size_t q, size_t* distance) {
    const size_t limit = std::min(kMaxMatch, end_ - q);
    if (limit < kMinMatch) return 0;
    size_t bestLength = 0, bestDistance = 0;
    const auto consider = [&](size_t d) {
      const size_t length = MatchLength(text_ + q, text_ + q - d, limit);
      if (length > bestLength) bestLength = length, bestDistance = d;
    };
    // The last match's distance continues runs and repeating patterns; the
    // byte before continues a run from inside it.
    if (lastDistance_ <= q) consider(lastDistance_);
    size_t run = 0;
    const uint32_t key = Key(q, &run);
    if (run >= kMinMatch) {
      // At least the run itself: from inside it, or from the latest run of
      // the same byte, lined up on its end.
      if (text_[q - 1] == text_[q]) consider(1);
      const size_t other = runEnd_[text_[q]];
      if (bestLength < run && other >= run && other - run < q && q - (other - run) <= kWindow) consider(q - (other - run));
    }
    int32_t candidate = head_[key];
    for (int steps = 0; bestLength < limit && candidate >= 0 && steps < kChainLimit; ++steps) {
      const size_t c = static_cast<size_t>(candidate);
      if (q - c > kWindow) break;
      if (text_[c + bestLength] == text_[q + bestLength]) consider(q - c);
      // Slots are reused only kWindow positions later, past the window.
      candidate = prev_[c % kWindow];
    }
    if (bestLength < kMinMatch) return 0;
    *distance = lastDistance_ = bestDistance;
    return bestLength;
  }

 private:
  // The chain q belongs to; *run gets the length of the run of equal bytes
  // starting at q (up to kMaxMatch) when it is at least kMinMatch long.
  uint32_t Key(size_t q, size_t* run) const {
    const uint8_t* p = text_ + q;
    uint32_t v;
    if (p[0] == p[1] && p[1] == p[2]) {
      // A run: its byte, its length and the byte that ends it.
      *run = 1 + MatchLength(p, p + 1, kMaxMatch - 1);
      v = 0x1000000u | (static_cast<uint32_t>(*run) << 16) | (*run < kMaxMatch ? p[*run] << 8 : 0) | p[0];
    } else {
      v = p[0] | (p[1] << 8) | (p[2] << 16);
    }
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  const uint8_t* text_;
  size_t end_;
  int32_t* head_;
  int32_t* prev_;
  size_t lastDistance_ = 1;
  size_t runEnd_[256] = {};  // per byte value: where its latest run ends
};

class ItemWriter {
 public:
  explicit ItemWriter(uint8_t* out) : out_(out) {}
  void Literal(uint8_t c) {
    const size_t flagAt = NextFlag();  // before reading bit_, which it moves on
    out_[flagAt] |= bit_;
    out_[size_++] = c;
  }
  // A match of `length` at input position i, `distance` back.
  void Reference(size_t i, size_t length, size_t distance) {
    NextFlag();
    const size_t position = (kFirstWrite + i - distance) % kWindow;
    out_[size_++] = static_cast<uint8_t>(position);
    out_[size_++] = static_cast<uint8_t>(((position >> 4) & 0xF0) | (length - kMinMatch));
  }
  size_t size() const { return size_; }

 private:
  // Moves to the next flag bit, starting a flag byte every 8 items; returns
  // where the current flag byte is.
  size_t NextFlag() {
    bit_ = static_cast<uint8_t>(bit_ << 1);
    if (bit_ == 0) {
      flagAt_ = size_++;
      out_[flagAt_] = 0;
      bit_ = 1;
    }
    return flagAt_;
  }
  uint8_t* out_;
  size_t size_ = 0;
  size_t flagAt_ = 0;
  uint8_t bit_ = 0x80;  // the next item starts a flag byte
};
}  // namespace

size_t LzssEncode(const uint8_t* in, size_t inSize, uint8_t* out) {
  if (inSize == 0) return 0;
  const size_t end = kLead + inSize;
  std::unique_ptr<uint8_t[]> text(new (std::nothrow) uint8_t[end + kMaxMatch]);
  std::unique_ptr<int32_t[]> tables(new (std::nothrow) int32_t[(size_t{1} << kHashBits) + kWindow]);
  if (!text || !tables) return 0;
  std::memset(text.get(), 0, kLead);
  std::memcpy(text.get() + kLead, in, inSize);
  std::memset(text.get() + end, 0, kMaxMatch);
  MatchFinder finder(text.get(), end, tables.get(), tables.get() + (size_t{1} << kHashBits));
  for (size_t q = 0; q < kLead; ++q) finder.Insert(q);

  ItemWriter writer(out);
  size_t q = kLead, distance = 0;
  size_t length = finder.Find(q, &distance);
  while (q < end) {
    if (length == 0) {
      writer.Literal(text[q]);
      finder.Insert(q++);
    } else {
      finder.Insert(q);
      size_t nextDistance = 0;
      const size_t next = length < kMaxMatch && q + 1 < end ? finder.Find(q + 1, &nextDistance) : 0;
      if (next > length + 1) {
        writer.Literal(text[q++]);
        length = next, distance = nextDistance;
        continue;
      }
      writer.Reference(q - kLead, length, distance);
      for (size_t k = 1; k < length; ++k) finder.Insert(q + k);
      q += length;
    }
    if (q < end) length = finder.Find(q, &distance);
  }
  return writer.size();
}
