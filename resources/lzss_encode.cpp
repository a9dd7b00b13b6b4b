// The packer. Two parses run side by side over the same exact matches: a
// greedy one (always the longest match) and a lazy one (a literal first when
// the next position starts a match at least two bytes longer). Lazy wins on
// most data, greedy on some incompressible stretches; wherever both reach the
// same position, the cheaper of their items since the last such position is
// kept, so the result is never larger than either.
//
// Large inputs are packed as two halves on two threads, each from its own
// copy of its half and the window before it; the second half's matches still
// reach back into the first, so only the one match that would have crossed the
// split is lost. Both write straight into the output.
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

// Writes items in groups of eight behind a flag byte (bit set: literal).
class ItemWriter {
 public:
  explicit ItemWriter(uint8_t* out) : out_(out) {}
  size_t size() const { return size_; }

  void Put(Item item) {
    if (count_++ % 8 == 0) out_[flagAt_ = size_++] = 0;
    if (item & kLiteral) {
      out_[flagAt_] |= static_cast<uint8_t>(1u << ((count_ - 1) % 8));
      out_[size_++] = static_cast<uint8_t>(item);
    } else {
      out_[size_++] = static_cast<uint8_t>(item);
      out_[size_++] = static_cast<uint8_t>(item >> 8);
    }
  }

  // Appends another writer's stream, which may lie in this buffer anywhere
  // past its end: the items are regrouped behind this writer's flags, and
  // the regrouped stream never gets ahead of the one being read.
  void Append(const uint8_t* from, size_t fromSize) {
    if (count_ % 8 == 0) {
      std::memmove(out_ + size_, from, fromSize);
      size_ += fromSize;
      return;
    }
    for (size_t r = 0; r < fromSize;) {
      const uint8_t flags = from[r++];
      for (int bit = 0; bit < 8 && r < fromSize; ++bit) {
        if ((flags >> bit) & 1) {
          Put(kLiteral | from[r++]);
        } else {
          Put(static_cast<Item>(from[r] | from[r + 1] << 8));
          r += 2;
        }
      }
    }
  }

 private:
  uint8_t* out_;
  size_t size_ = 0, flagAt_ = 0, count_ = 0;
};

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
  void Reference(size_t inputPosition, size_t q, Match m) {
    items.push_back(lzss::Reference(inputPosition, m));
    bits += kReferenceBits;
    next = q + m.length;
  }
};

class RangeParser {
 public:
  // toInput: added to a text position, gives its input position.
  RangeParser(const uint8_t* text, size_t stop, size_t toInput, ItemWriter& out)
      : text_(text), stop_(stop), toInput_(toInput), finder_(text, stop), out_(out) {
    if (!finder_.ok()) throw std::bad_alloc();
  }

  // Parses positions [begin, stop); those before it are only entered as
  // earlier window contents.
  void Parse(size_t begin) {
    for (size_t q = 0; q < begin; ++q) finder_.Insert(q);
    // Both parses start an item at q. Mostly they take the same one.
    for (size_t q = begin; q < stop_;) {
      const Match here = Search(q);
      if (here.length == 0) {
        out_.Put(kLiteral | text_[q++]);
        continue;
      }
      if (here.length < kMaxMatch && q + 1 < stop_) {
        const Match next = Search(q + 1, here.length + 2);
        if (next.length) {
          q = Part(q, here, next);
          continue;
        }
      }
      out_.Put(Reference(q + toInput_, here));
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
    greedy_.Reference(q + toInput_, q, here);
    lazy_.Literal(q, text_[q]);
    Match previous = next;  // the lazy parse's match at lazy_.next, waiting for the one after
    bool lazyWaits = next.length < kMaxMatch && q + 2 < stop_;
    if (!lazyWaits) lazy_.Reference(q + 1 + toInput_, q + 1, next);
    for (q += 2; q < stop_; ++q) {
      if (!lazyWaits) {
        const size_t to = std::min(greedy_.next, lazy_.next);
        Skip(to);
        q = to;
        if (q >= stop_ || greedy_.next == lazy_.next) break;
      }
      const Match m = Search(q);
      if (greedy_.next == q) {
        if (m.length) greedy_.Reference(q + toInput_, q, m);
        else greedy_.Literal(q, text_[q]);
      }
      if (lazyWaits) {
        lazyWaits = false;
        if (m.length < previous.length + 2) {
          lazy_.Reference(q - 1 + toInput_, q - 1, previous);
          continue;
        }
        lazy_.Literal(q - 1, text_[q - 1]);
      }
      if (lazy_.next == q) {
        if (m.length == 0) lazy_.Literal(q, text_[q]);
        else if (m.length == kMaxMatch || q + 1 == stop_) lazy_.Reference(q + toInput_, q, m);
        else lazyWaits = true, previous = m;
      }
    }
    const Branch& cheaper = greedy_.bits <= lazy_.bits ? greedy_ : lazy_;
    for (const Item item : cheaper.items) out_.Put(item);
    return std::min(q, stop_);
  }

  const uint8_t* text_;
  size_t stop_;
  size_t toInput_;
  MatchFinder finder_;
  ItemWriter& out_;
  size_t entered_ = 0;  // positions below it are in the finder
  Branch greedy_, lazy_;
};

// Packs input [begin, stop) into `out` from its own copy of it and the
// window before it (the window's zero bytes at the start; a whole window
// of input otherwise, so begin is 0 or at least kWindow): false when memory
// ran out. For a thread, so it throws nothing.
bool TryPackRange(const uint8_t* in, size_t begin, size_t stop, ItemWriter& out) noexcept {
  const size_t history = begin == 0 ? kLead : kWindow;
  const size_t end = history + (stop - begin);
  std::unique_ptr<uint8_t[]> text(new (std::nothrow) uint8_t[end + kSlack]);
  if (!text) return false;
  if (begin == 0) std::memset(text.get(), 0, kLead);
  else std::memcpy(text.get(), in + begin - kWindow, kWindow);
  std::memcpy(text.get() + history, in + begin, stop - begin);
  std::memset(text.get() + end, 0, kSlack);
  try {
    RangeParser(text.get(), end, begin - history, out).Parse(history);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
}  // namespace
}  // namespace lzss

size_t LzssEncode(const uint8_t* in, size_t inSize, uint8_t* out) {
  using namespace lzss;
  if (inSize == 0) return 0;
  ItemWriter first(out);
  if (inSize <= kSplitAbove) return TryPackRange(in, 0, inSize, first) ? first.size() : 0;
  // The first half (a multiple of 8 bytes) packs into the front of `out`, the
  // second behind the most the first can take; it is then moved up behind
  // the first's items.
  const size_t split = inSize / 16 * 8;
  uint8_t* secondAt = out + LzssMaxPackedSize(split);
  ItemWriter second(secondAt);
  bool secondOk = true;
  const auto packSecond = [&] { secondOk = TryPackRange(in, split, inSize, second); };
  std::thread helper;
  try {
    helper = std::thread(packSecond);
  } catch (const std::system_error&) {
    packSecond();  // no thread to be had: the same work, one after the other
  }
  const bool firstOk = TryPackRange(in, 0, split, first);
  if (helper.joinable()) helper.join();
  if (!firstOk || !secondOk) return 0;
  first.Append(secondAt, second.size());
  return first.size();
}
