// Save files past their sums. The input is laid over the game-state block from
// the cell grid on (the heightmaps stay flat); the harness then gives the block
// its state sum and stores it as a save with literal-only LZSS, a valid chain
// and data sum, so every input reaches the checks after the sums. A block the
// loader accepts is then simulated for a few steps: whatever it let through
// must not read or write outside the tables (AddressSanitizer watches).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/save_game.h"
#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "resources/error_report.h"
#include "sim/sim_step.h"

namespace {
constexpr size_t kFirstFuzzed = offsetof(GameState, CellGrid);
constexpr size_t kFuzzedBytes = offsetof(GameState, StateSum) - kFirstFuzzed;
constexpr uint8_t kChainSeed = 200;
constexpr int kSteps = 8;

void Quiet(ResourceError, const char*, const char*) {}

std::string SavePath() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp ? tmp : "/tmp") + "/dh-save-fuzz-" + std::to_string(getpid()) + ".dat";
}

// The whole save file for `block`: header, then the block packed as literals
// (a flag byte of ones before every eight bytes) and chained.
std::vector<uint8_t> SaveFileOf(GameState& block) {
  auto* bytes = reinterpret_cast<uint8_t*>(&block);
  block.StateSum = 0;
  block.StateSum = SaveByteSum(bytes, kStateSize, block.PlayTime);
  std::vector<uint8_t> file(kSaveHeaderSize);
  file.reserve(kSaveHeaderSize + kStateSize + kStateSize / 8 + 1);
  for (size_t i = 0; i < kStateSize; ++i) {
    if (i % 8 == 0) file.push_back(0xFF);
    file.push_back(bytes[i]);
  }
  uint8_t previous = kChainSeed;
  for (size_t i = kSaveHeaderSize; i < file.size(); ++i) previous = file[i] ^= previous;
  SaveHeader header{};
  header.magic = kSaveMagic;
  header.version = kSaveVersion;
  header.stateSize = kStateSize;
  header.stateSum = block.StateSum;
  header.dataLength = static_cast<uint32_t>(file.size() - kSaveHeaderSize);
  header.dataSum = SaveByteSum(file.data() + kSaveHeaderSize, header.dataLength, kChainSeed);
  header.chainSeed = kChainSeed;
  std::memcpy(file.data(), &header, sizeof header);
  return file;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HeadlessKit kit;
  static const std::string path = SavePath();
  static const bool ready = [] {
    KitUseBackend(&kit);
    KitInit();
    SetResourceErrorReporter(Quiet);
    InstallSimulation();
    return true;
  }();
  (void)ready;

  static const auto block = std::make_unique<GameState>();
  std::memset(block.get(), 0, sizeof(GameState));
  block->FormatTag = kStateFormatTag;
  std::memcpy(reinterpret_cast<uint8_t*>(block.get()) + kFirstFuzzed, data, std::min(size, kFuzzedBytes));
  const std::vector<uint8_t> file = SaveFileOf(*block);
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);

  if (ReadSaveFile(path.c_str(), nullptr) == 0) {
    BindFloor(State().CurrentFloor);
    RecountDungeon();
    for (int i = 0; i < kSteps; ++i) SimStep();
  }
  std::remove(path.c_str());
  return 0;
}
