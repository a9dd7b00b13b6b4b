// Saving a busy six-floor game: the whole save (sums, packing, the file
// written and synced) and the packing alone, beside the classic 1989
// binary-tree encoder packing the same game-state block.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/busy_dungeon.h"
#include "dungeon/game_state.h"
#include "dungeon/save_game.h"
#include "resources/lzss.h"
#include "tests/resources/classic_lzss_encoder.h"

namespace {

// Both packers take these exact bytes: the restored busy dungeon's state block copied raw.
std::vector<uint8_t> BusyBlock() {
  SharedBusyDungeon().Restore();
  const auto* bytes = reinterpret_cast<const uint8_t*>(&State());
  return std::vector<uint8_t>(bytes, bytes + kStateSize);
}

void ReportBlock(benchmark::State& state, size_t packedBytes) {
  // Throughput counts the unpacked state block once per iteration.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStateSize));
  state.counters["packed_bytes"] = static_cast<double>(packedBytes);
}

void BM_SaveGameBusyDungeon(benchmark::State& state) {
  SharedBusyDungeon().Restore();
  const std::string path = (std::filesystem::temp_directory_path() / "dh_bench_save.dat").string();
  for (auto _ : state) {
    if (WriteSaveFile(path.c_str()) != 0) state.SkipWithError("the save could not be written");
  }
  // The packed size is the size of the last written file less its header.
  ReportBlock(state, std::filesystem::file_size(path) - kSaveHeaderSize);
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveGameBusyDungeon)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackSaveBlock(benchmark::State& state) {
  const std::vector<uint8_t> block = BusyBlock();
  // Sized for the encoder's worst case, so any block fits.
  std::vector<uint8_t> out(LzssMaxPackedSize(block.size()));
  size_t packed = 0;
  for (auto _ : state) {
    packed = LzssEncode(block.data(), block.size(), out.data());
    // Keeps the output buffer live so the encode is not optimised away.
    benchmark::DoNotOptimize(out.data());
  }
  ReportBlock(state, packed);
}
BENCHMARK(BM_PackSaveBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClassicPackSaveBlock(benchmark::State& state) {
  const std::vector<uint8_t> block = BusyBlock();
  size_t packed = 0;
  for (auto _ : state) packed = classic_lzss::Encode(block.data(), block.size()).size();
  ReportBlock(state, packed);
}
BENCHMARK(BM_ClassicPackSaveBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
