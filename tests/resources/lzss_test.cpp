#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "resources/lzss.h"
#include "tests/resources/classic_lzss_encoder.h"
#include "tests/resources/lzss_reference.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Encode(const Bytes& in) {
  Bytes out(LzssMaxPackedSize(in.size()));
  out.resize(LzssEncode(in.data(), in.size(), out.data()));
  return out;
}

Bytes Decode(const Bytes& in, size_t expected, size_t* consumed = nullptr) {
  Bytes out(expected);
  size_t produced = 0;
  const size_t used = LzssDecode(in.data(), in.size(), out.data(), out.size(), &produced);
  if (consumed) *consumed = used;
  out.resize(produced);
  return out;
}

Bytes Random(size_t n, uint32_t seed, int alphabet = 256) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& c : b) c = static_cast<uint8_t>(rng() % alphabet);
  return b;
}

struct Shape {
  const char* name;
  Bytes bytes;
};

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  shapes.push_back({"one byte", {7}});
  shapes.push_back({"two zero bytes", {0, 0}});
  shapes.push_back({"zeros", Bytes(100000, 0)});
  shapes.push_back({"ones", Bytes(5000, 1)});
  shapes.push_back({"random", Random(70000, 1)});
  shapes.push_back({"few symbols", Random(70000, 2, 3)});
  Bytes period;
  for (int i = 0; i < 20000; ++i) period.push_back(static_cast<uint8_t>("ab"[i % 2]));
  shapes.push_back({"period 2", period});
  // A block repeated exactly one window (4096 bytes) later, and just beyond.
  for (size_t gap : {4096 - 64, 4096 - 1, 4096 - 18}) {
    Bytes b = Random(200, 3);
    Bytes filler = Random(gap, 4);
    Bytes block = b;
    b.insert(b.end(), filler.begin(), filler.end());
    b.insert(b.end(), block.begin(), block.end());
    shapes.push_back({"repeat one window back", b});
  }
  // Zeros after the start: matches reaching back into the initial window.
  Bytes late = Random(10, 5);
  late.insert(late.end(), 40, 0);
  shapes.push_back({"zeros after data", late});
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i % 97) + " of the dungeon log\n";
  shapes.push_back({"text", Bytes(text.begin(), text.end())});
  // Terrain: 16-bit heights that wander by a step or two, as the saves hold
  // them; large enough to be packed in two halves.
  Bytes terrain;
  std::mt19937 rng(6);
  for (int height = 150; terrain.size() < 600000; height += static_cast<int>(rng() % 5) - 2) {
    height = std::clamp(height, 100, 200);
    terrain.push_back(static_cast<uint8_t>(height));
    terrain.push_back(0);
  }
  shapes.push_back({"terrain", terrain});
  // Runs of one byte of every length, followed by other bytes.
  Bytes runs;
  for (int i = 0; i < 4000; ++i) runs.insert(runs.end(), 1 + (i * 7) % 23, static_cast<uint8_t>(i % 3));
  shapes.push_back({"runs", runs});
  return shapes;
}

TEST(Lzss, RoundTripsEveryShapeAndMatchesThePlainRingDecoder) {
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.name);
    const Bytes packed = Encode(s.bytes);
    ASSERT_LE(packed.size(), LzssMaxPackedSize(s.bytes.size()));
    size_t consumed = 0;
    EXPECT_EQ(Decode(packed, s.bytes.size(), &consumed), s.bytes);
    EXPECT_EQ(consumed, packed.size());
    EXPECT_EQ(RingDecode(packed, s.bytes.size()), s.bytes);
  }
}

TEST(Lzss, NeverLargerThanTheClassicEncoder) {
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.name);
    EXPECT_LE(Encode(s.bytes).size(), classic_lzss::Encode(s.bytes.data(), s.bytes.size()).size());
  }
}

TEST(Lzss, PacksRepetitiveDataWell) {
  // 18 bytes per 2-byte reference, 8 references per flag byte.
  EXPECT_LE(Encode(Bytes(100000, 0)).size(), 100000 * 17 / 144 + 8);
  EXPECT_EQ(Encode({}).size(), 0u);
}

TEST(Lzss, LargeInputsJoinTheirHalvesWhereverTheFirstHalfsItemsEnd) {
  // Large inputs are packed in halves; the first half here is zeros, packed
  // as 18-byte references, so its item count is known: 16,000 fills whole
  // flag groups, 16,001 leaves one open for the second half's literals.
  for (size_t half : {size_t{288000}, size_t{288016}}) {
    SCOPED_TRACE(half);
    Bytes b(half, 0);
    const Bytes noise = Random(half, 9);
    b.insert(b.end(), noise.begin(), noise.end());
    const Bytes packed = Encode(b);
    EXPECT_EQ(Decode(packed, b.size()), b);
    EXPECT_EQ(RingDecode(packed, b.size()), b);
  }
}

TEST(Lzss, AReferenceBeforeAnyLiteralCopiesZerosFromTheWindow) {
  // Flag 0: a reference to ring position 0, length 18; then flag bit 1 a literal.
  const Bytes packed = {0x02, 0x00, 0x0F, 'x'};
  Bytes expected(18, 0);
  expected.push_back('x');
  EXPECT_EQ(Decode(packed, 19), expected);
  // Position 4077 (just behind the first write position) is a zero too.
  EXPECT_EQ(Decode({0x00, 0xED, 0xF0}, 3), Bytes(3, 0));
}

TEST(Lzss, OverlappingReferenceRepeatsTheBytesBeingWritten) {
  // "ab" then a reference to them, 10 long: ababababab.
  const Bytes packed = {0x03, 'a', 'b', 0xEE, 0xF7};
  EXPECT_EQ(Decode(packed, 12), Bytes({'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b'}));
}

TEST(Lzss, StopsAtTheEndOfInputOrOutput) {
  struct Case {
    const char* name;
    Bytes packed;
    size_t capacity;
    Bytes out;
    size_t consumed;
  };
  const Case cases[] = {
      {"empty input", {}, 10, {}, 0},
      {"flag byte only", {0xFF}, 10, {}, 1},
      {"cut in a reference", {0x01, 'a', 0x00}, 10, {'a'}, 3},
      {"output full mid-reference", {0x00, 0x00, 0x0F}, 5, Bytes(5, 0), 3},
      {"output full before more input", {0xFF, 'a', 'b', 'c'}, 2, {'a', 'b'}, 3},
      {"no output wanted", {0xFF, 'a'}, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t consumed = 99;
    EXPECT_EQ(Decode(c.packed, c.capacity, &consumed), c.out);
    EXPECT_EQ(consumed, c.consumed);
  }
}

TEST(Lzss, ArbitraryStreamsDecodeLikeThePlainRingDecoder) {
  for (uint32_t seed = 0; seed < 200; ++seed) {
    const Bytes garbage = Random(1 + seed * 7, seed);
    const size_t expected = seed * 31;
    EXPECT_EQ(Decode(garbage, expected), RingDecode(garbage, expected)) << "seed " << seed;
  }
}
}  // namespace
