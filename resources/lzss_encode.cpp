// The packer. Two parses run side by side over the same exact matches: a
// greedy one (always the longest match) and a lazy one (a literal first when
// the next position starts a match at least two bytes longer). Lazy wins on
// most data, greedy on some incompressible stretches; wherever both reach the
// same position, the cheaper of their items since the last such position is
// kept, so the result is never larger than either.
//
// Large inputs are packed as two halves on two threads; the second half's
// matches still reach back into the first, so only the one match that would
// have crossed the split is lost.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "resources/lzss.h"
#include "resources/lzss_match_finder.h"

namespace lzss {
namespace {
// Below this an extra thread costs more than it saves.
constexpr size_t kSplitAbove = 256 * 1024;

// An item: a literal byte (kLiteral set) or the two bytes of a reference.
using Item = uint32_t;
constexpr Item kLiteral = 0x10000;
constexpr int kLiteralBits = 9, kReferenceBits = 17;

Item Reference(size_t inputPosition, Match m) {
  const size_t position = (kFirstWrite + inputPosition - m.distance) % kWindow;
  return static_cast<Item>((position & 0xFF) | ((((position >> 4) & 0xF0) | (m.length - kMinMatch)) << 8));
}

// One parse's items since the parses parted.
struct Branch {
  size_t next = 0;  // where its next item starts
  size_t bits = 0;
  std::vector<Item> items;
  void Literal(size_t q, uint8_t c) {
    items.push_back(kLiteral | c);
    bits += kLiteralBits;
    next = q + 1;
  }
  void Reference(size_t q, Match m) {
    items.push_back(lzss::Reference(q - kLead, m));
    bits += kReferenceBits;
    next = q + m.length;
  }
};

class RangeParser {
 public:
  RangeParser(const uint8_t* text, size_t history, size_t stop, std::vector<Item>& out)
      : text_(text), stop_(stop), finder_(text, history, stop), out_(out) {
    if (!finder_.ok()) throw std::bad_alloc();
  }

  // Parses positions [begin, stop); those from `history` on are only entered
  // as earlier window contents.
  void Parse(size_t history, size_t begin) {
    for (size_t q = history; q < begin; ++q) finder_.Insert(q);
    // Both parses start an item at q. Mostly they take the same one.
    for (size_t q = begin; q < stop_;) {
      const Match here = Search(q);
      if (here.length == 0) {
        out_.push_back(kLiteral | text_[q++]);
        continue;
      }
      if (here.length < kMaxMatch && q + 1 < stop_) {
        const Match next = Search(q + 1, here.length + 2);
        if (next.length) {
          q = Part(q, here, next);
          continue;
        }
      }
      out_.push_back(Reference(q - kLead, here));
      Skip(q + here.length);
      q += here.length;
    }
  }

 private:
  Match Search(size_t q, size_t atLeast = kMinMatch) {
    const Match m = finder_.Find(q, atLeast);
    finder_.Insert(q);
    entered_ = q + 1;
    return m;
  }
  // Enters the positions up to `to` that no search needed.
  void Skip(size_t to) {
    for (; entered_ < to; ++entered_) finder_.Insert(entered_);
  }

  // At q greedy takes `here` and lazy a literal, then `next` or better. Runs
  // both until they start an item at the same position again, keeps the
  // cheaper items and returns that position.
  size_t Part(size_t q, Match here, Match next) {
    greedy_.items.clear(), lazy_.items.clear();
    greedy_.bits = lazy_.bits = 0;
    greedy_.Reference(q, here);
    lazy_.Literal(q, text_[q]);
    Match previous = next;  // the lazy parse's match at lazy_.next, waiting for the one after
    bool lazyWaits = next.length < kMaxMatch && q + 2 < stop_;
    if (!lazyWaits) lazy_.Reference(q + 1, next);
    for (q += 2; q < stop_; ++q) {
      if (!lazyWaits) {
        const size_t to = std::min(greedy_.next, lazy_.next);
        Skip(to);
        q = to;
        if (q >= stop_ || greedy_.next == lazy_.next) break;
      }
      const Match m = Search(q);
      if (greedy_.next == q) {
        if (m.length) greedy_.Reference(q, m);
        else greedy_.Literal(q, text_[q]);
      }
      if (lazyWaits) {
        lazyWaits = false;
        if (m.length < previous.length + 2) {
          lazy_.Reference(q - 1, previous);
          continue;
        }
        lazy_.Literal(q - 1, text_[q - 1]);
      }
      if (lazy_.next == q) {
        if (m.length == 0) lazy_.Literal(q, text_[q]);
        else if (m.length == kMaxMatch || q + 1 == stop_) lazy_.Reference(q, m);
        else lazyWaits = true, previous = m;
      }
    }
    const Branch& cheaper = greedy_.bits <= lazy_.bits ? greedy_ : lazy_;
    out_.insert(out_.end(), cheaper.items.begin(), cheaper.items.end());
    return std::min(q, stop_);
  }

  const uint8_t* text_;
  size_t stop_;
  MatchFinder finder_;
  std::vector<Item>& out_;
  size_t entered_ = 0;  // positions below it are in the finder
  Branch greedy_, lazy_;
};

// Parses text positions [begin, stop) into `out`, for a thread: false when
// memory ran out.
bool TryParseRange(const uint8_t* text, size_t history, size_t begin, size_t stop, std::vector<Item>& out) noexcept {
  try {
    RangeParser(text, history, stop, out).Parse(history, begin);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Writes items in groups of eight behind a flag byte (bit set: literal).
size_t WriteItems(const std::vector<Item>* parts, size_t count, uint8_t* out) {
  size_t size = 0, flagAt = 0, n = 0;
  for (size_t p = 0; p < count; ++p) {
    for (const Item item : parts[p]) {
      if (n++ % 8 == 0) out[flagAt = size++] = 0;
      if (item & kLiteral) {
        out[flagAt] |= static_cast<uint8_t>(1u << ((n - 1) % 8));
        out[size++] = static_cast<uint8_t>(item);
      } else {
        out[size++] = static_cast<uint8_t>(item);
        out[size++] = static_cast<uint8_t>(item >> 8);
      }
    }
  }
  return size;
}
}  // namespace
}  // namespace lzss

size_t LzssEncode(const uint8_t* in, size_t inSize, uint8_t* out) {
  using namespace lzss;
  if (inSize == 0) return 0;
  const size_t end = kLead + inSize;
  std::unique_ptr<uint8_t[]> text(new (std::nothrow) uint8_t[end + kSlack]);
  if (!text) return 0;
  std::memset(text.get(), 0, kLead);
  std::memcpy(text.get() + kLead, in, inSize);
  std::memset(text.get() + end, 0, kSlack);

  std::vector<Item> parts[2];
  bool ok[2] = {true, true};
  if (inSize <= kSplitAbove) {
    ok[0] = TryParseRange(text.get(), 0, kLead, end, parts[0]);
  } else {
    const size_t split = kLead + inSize / 2;
    const auto second = [&] { ok[1] = TryParseRange(text.get(), split - kWindow, split, end, parts[1]); };
    std::thread helper;
    try {
      helper = std::thread(second);
    } catch (const std::system_error&) {
      second();  // no thread to be had: the same work, one after the other
    }
    ok[0] = TryParseRange(text.get(), 0, kLead, split, parts[0]);
    if (helper.joinable()) helper.join();
  }
  if (!ok[0] || !ok[1]) return 0;
  return WriteItems(parts, 2, out);
}
