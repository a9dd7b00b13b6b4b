#include "resources/lzss_match_finder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <new>

namespace lzss {

MatchFinder::MatchFinder(const uint8_t* text, size_t stop)
    : text_(text),
      stop_(stop),
      hashBits_(std::clamp(static_cast<int>(std::bit_width(stop)) + 1, 8, kMaxHashBits)),
      tables_(new (std::nothrow) int32_t[kChains * (kWindow + (size_t{1} << hashBits_))]) {
  if (!tables_) return;
  for (int chain = 0; chain < kChains; ++chain) heads_[chain] = tables_ + kChains * kWindow + (chain << hashBits_);
  std::fill(heads_[0], heads_[0] + (kChains << hashBits_), -1);
  for (auto& byRun : latestRun_) std::fill(std::begin(byRun), std::end(byRun), -1);
}

MatchFinder::~MatchFinder() { delete[] tables_; }

Match MatchFinder::Find(size_t q, size_t atLeast) {
  const size_t limit = std::min(kMaxMatch, stop_ - q);
  if (limit < atLeast) return {};
  size_t bestLength = atLeast - 1, bestDistance = 0;
  const auto consider = [&](size_t d) {
    const size_t length = MatchLength(text_ + q, text_ + q - d, limit);
    if (length > bestLength) bestLength = length, bestDistance = d;
  };
  // Every candidate of a chain, newest first, up to the window's reach, until
  // one reaches `most`. Ring slots are reused only kWindow positions later,
  // past the window.
  const auto walk = [&](int chain, uint32_t key, size_t most) {
    const int32_t* ring = tables_ + chain * kWindow;
    for (int32_t c = heads_[chain][key]; bestLength < most && c >= 0;) {
      const size_t at = static_cast<size_t>(c);
      if (q - at > kWindow) break;
      if (text_[at + bestLength] == text_[q + bestLength]) consider(q - at);
      c = ring[at % kWindow];
    }
  };
  // The last match's distance continues runs and repeating patterns at once.
  if (lastDistance_ <= q) consider(lastDistance_);
  const Keys keys = keys_ = KeysAt(q);
  keysAt_ = q;
  if (const size_t run = keys.run) {
    // A position starting a run of the same byte matches as far as the
    // shorter of the two runs; longer only when the runs have the same length
    // and go on alike, and those share the run's chain.
    for (size_t length = kMaxMatch; length >= kMinMatch && bestLength < std::min(length, run); --length) {
      const int32_t c = latestRun_[text_[q]][length];
      if (c >= 0 && q - static_cast<size_t>(c) <= kWindow) consider(q - static_cast<size_t>(c));
    }
    walk(0, keys.key[0], limit);
  } else {
    size_t most = limit;
    if (limit >= kKeyLength[1]) walk(1, keys.key[1], most), most = kKeyLength[1] - 1;
    if (limit >= kKeyLength[2]) walk(2, keys.key[2], most), most = kKeyLength[2] - 1;
    if (limit >= kKeyLength[3]) walk(3, keys.key[3], most), most = kKeyLength[3] - 1;
    walk(4, keys.key[4], most);
  }
  if (bestDistance == 0) return {};
  lastDistance_ = bestDistance;
  return {static_cast<uint32_t>(bestLength), static_cast<uint32_t>(bestDistance)};
}

}  // namespace lzss
