// LZSS packing and unpacking on the data the game packs: a save-sized block
// shaped like a game state, and a folder of mixed archive files.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "resources/lzss.h"
#include "tests/resources/classic_lzss_encoder.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Writes the low byte first and then the next one, keeping only the low 16 bits; for example, -86
// is stored as 0xAA then 0xFF.
void Put16(Bytes& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// 3,300,344 bytes laid out like the game-state block: six heightmaps whose
// rock is a random walk (each sample one step up, down or level from the one
// before) with dug caves of smooth negative depth, a grid of small cell
// records, an exploration map, and tables of units and effects with long zero
// stretches between the used records.
const Bytes& GameStateBlock() {
  // Built once on the first call and shared by every benchmark; the fixed seed makes the bytes the
  // same on every run, so packed sizes can be compared.
  static const Bytes block = [] {
    Bytes b(3300344, 0);
    std::mt19937 rng(211);
    Put16(b, 0, 211);
    constexpr int kWidth = 608, kHeight = 432;
    for (int floor = 0; floor < 6; ++floor) {
      // Each floor takes 526528 bytes from offset 8: the 608 x 432 two-byte samples fill 525312 of
      // them, and the last 1216 stay zero.
      const size_t base = 8 + static_cast<size_t>(floor) * 526528;
      int value = 150;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          // Keeps the walk between 101 and 219: at 100 or below it resets to 101, at 220 or above
          // to 219, and otherwise it moves by -1, 0 or +1; the value carries over from row to row
          // within a floor.
          if (value <= 100) value = 101;
          else if (value < 220) value += static_cast<int>(rng() % 3) - 1;
          else value = 219;
          int h = value;
          // Caves: a chain of round rooms along a winding corridor.
          for (int room = 0; room < 8; ++room) {
            // Centres step 70 apart from x = 60, and y swings up to 120 around 216 with sin(room +
            // floor), so the chain winds differently on each floor.
            const int cx = 60 + room * 70, cy = 216 + static_cast<int>(120 * std::sin(room + floor));
            const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            // Depth falls from -86 at the centre (d2 = 0) to -6 at the rim, because integer
            // division truncates toward zero; rooms 70 apart with radius 40 overlap, and the later
            // room's value wins.
            if (d2 < 40 * 40) h = -(40 * 40 - d2) / 20 - 6;
          }
          Put16(b, base + (static_cast<size_t>(y) * kWidth + x) * 2, h);
        }
      }
    }
    // 1026 records of 60 bytes: byte 0 is random in 0..3, byte 2 is cell % 38, and about one
    // record in eight gets a 16-bit value under 300 at byte 8; the rest stay zero.
    for (size_t cell = 0; cell < 61560 / 60; ++cell) {  // cell records
      const size_t at = 3159176 + cell * 60;
      b[at] = static_cast<uint8_t>(rng() % 4);
      b[at + 2] = static_cast<uint8_t>(cell % 38);
      if (rng() % 8 == 0) Put16(b, at + 8, static_cast<int>(rng() % 300));
    }
    // Each of the 36936 bytes is 1 about a third of the time.
    for (size_t i = 3220736; i < 3220736 + 36936; ++i) b[i] = (rng() % 3 == 0) ? 1 : 0;  // explored
    // 40 records 112 bytes apart; only the first 48 bytes of each are filled (values under 64),
    // leaving 64 zero bytes between records.
    for (size_t unit = 0; unit < 40; ++unit) {  // a few used unit records
      const size_t at = 3258028 + unit * 112;
      for (size_t k = 0; k < 48; ++k) b[at + k] = static_cast<uint8_t>(rng() % 64);
    }
    // 120 records 22 bytes apart with 10 random bytes each; from their end, at 3279450, to the
    // block's end everything stays zero.
    for (size_t effect = 0; effect < 120; ++effect) {
      const size_t at = 3276822 + effect * 22;
      for (size_t k = 0; k < 10; ++k) b[at + k] = static_cast<uint8_t>(rng());
    }
    return b;
  }();
  return block;
}

// Files like those of the data archives: a text table, 16-bit pictures with
// flat areas and gradients, a compressed sound (incompressible), small
// settings files.
const std::vector<Bytes>& MixedFolder() {
  static const std::vector<Bytes> files = [] {
    std::vector<Bytes> out;
    std::mt19937 rng(7);
    std::string text;
    for (int i = 0; i < 6000; ++i)
      text += "%d entry " + std::to_string(i) + ": the heroes of rank " + std::to_string(i % 12) + " arrive\r\n";
    out.emplace_back(text.begin(), text.end());
    for (int picture = 0; picture < 4; ++picture) {
      Bytes p(2 * 320 * 240);
      for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
          // In 40 x 30 tiles where (x / 40 + y / 30) % 3 == 0 the value is 0 (flat); elsewhere it
          // steps every 8 pixels in x and y; for example, picture 0 at (40, 0) gives 5.
          const int v = (x / 40 + y / 30) % 3 == 0 ? 0 : ((x + picture * 7) >> 3) | ((y >> 3) << 5);
          Put16(p, (static_cast<size_t>(y) * 320 + x) * 2, v);
        }
      out.push_back(std::move(p));
    }
    Bytes sound(300000);
    // Random bytes stand for the compressed sound, which LZSS cannot shrink.
    for (auto& c : sound) c = static_cast<uint8_t>(rng());
    out.push_back(std::move(sound));
    for (int i = 0; i < 20; ++i) {
      Bytes small(200 + i * 37);
      // 20 files of 200 to 903 bytes, mostly zero with a small value at every 13th byte.
      for (size_t k = 0; k < small.size(); ++k) small[k] = static_cast<uint8_t>((k % 13 == 0) ? rng() % 50 : 0);
      out.push_back(std::move(small));
    }
    return out;
  }();
  return files;
}

Bytes Pack(const Bytes& in) {
  // The output is sized to the worst case before encoding, then cut to the count LzssEncode
  // returns.
  Bytes out(LzssMaxPackedSize(in.size()));
  out.resize(LzssEncode(in.data(), in.size(), out.data()));
  return out;
}

void Report(benchmark::State& state, size_t inBytes, size_t packedBytes) {
  // Throughput counts unpacked bytes for both encoding and decoding; ratio_pct is packed over
  // input, so 330000 packed bytes from 3300000 would give 10.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * inBytes));
  state.counters["packed_bytes"] = static_cast<double>(packedBytes);
  state.counters["ratio_pct"] = 100.0 * static_cast<double>(packedBytes) / static_cast<double>(inBytes);
}

void BM_EncodeGameState(benchmark::State& state) {
  const Bytes& block = GameStateBlock();
  Bytes out(LzssMaxPackedSize(block.size()));
  size_t packed = 0;
  for (auto _ : state) {
    // The same buffer is reused on every iteration, and packed keeps the last count.
    packed = LzssEncode(block.data(), block.size(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, block.size(), packed);
}
BENCHMARK(BM_EncodeGameState)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClassicEncodeGameState(benchmark::State& state) {
  const Bytes& block = GameStateBlock();
  size_t packed = 0;
  // The classic encoder returns a new vector on each call, so its allocation is inside the timed
  // loop.
  for (auto _ : state) packed = classic_lzss::Encode(block.data(), block.size()).size();
  Report(state, block.size(), packed);
}
BENCHMARK(BM_ClassicEncodeGameState)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeGameState(benchmark::State& state) {
  const Bytes& block = GameStateBlock();
  const Bytes packed = Pack(block);
  Bytes out(block.size());
  for (auto _ : state) {
    size_t produced = 0;
    LzssDecode(packed.data(), packed.size(), out.data(), out.size(), &produced);
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, block.size(), packed.size());
}
BENCHMARK(BM_DecodeGameState)->Unit(benchmark::kMillisecond);

void BM_EncodeMixedFolder(benchmark::State& state) {
  size_t total = 0, packed = 0;
  for (const Bytes& f : MixedFolder()) total += f.size();
  Bytes out(LzssMaxPackedSize(total));
  for (auto _ : state) {
    packed = 0;
    // Every file is encoded into the same buffer, overwriting the one before; only the sum of the
    // packed sizes is kept.
    for (const Bytes& f : MixedFolder()) packed += LzssEncode(f.data(), f.size(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, total, packed);
}
BENCHMARK(BM_EncodeMixedFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClassicEncodeMixedFolder(benchmark::State& state) {
  size_t total = 0, packed = 0;
  for (const Bytes& f : MixedFolder()) total += f.size();
  for (auto _ : state) {
    packed = 0;
    for (const Bytes& f : MixedFolder()) packed += classic_lzss::Encode(f.data(), f.size()).size();
  }
  Report(state, total, packed);
}
BENCHMARK(BM_ClassicEncodeMixedFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeMixedFolder(benchmark::State& state) {
  std::vector<Bytes> packed;
  size_t total = 0, packedTotal = 0;
  for (const Bytes& f : MixedFolder()) {
    packed.push_back(Pack(f));
    total += f.size();
    packedTotal += packed.back().size();
  }
  Bytes out(total);
  for (auto _ : state) {
    for (size_t i = 0; i < packed.size(); ++i) {
      size_t produced = 0;
      // Each file decodes to the start of out, with its own original size as the output limit.
      LzssDecode(packed[i].data(), packed[i].size(), out.data(), MixedFolder()[i].size(), &produced);
    }
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, total, packedTotal);
}
BENCHMARK(BM_DecodeMixedFolder)->Unit(benchmark::kMillisecond);
}  // namespace
