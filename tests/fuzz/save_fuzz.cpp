// Save files past their sums. The input is laid over the game-state block from
// the cell grid on (the heightmaps stay flat); the harness then gives the block
// its state sum and stores it as a save with a valid LZSS stream, chain and
// data sum, so every input reaches the checks after the sums. A block the
// loader accepts is then simulated for a few steps: whatever it let through
// must not read or write outside the tables (AddressSanitizer watches).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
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
#include "tests/fuzz/fuzz_temp.h"

namespace {
constexpr size_t kFirstFuzzed = offsetof(GameState, CellGrid);
constexpr size_t kFuzzedBytes = offsetof(GameState, StateSum) - kFirstFuzzed;
constexpr uint8_t kChainSeed = 200;
constexpr int kSteps = 8;

void Quiet(ResourceError, const char*, const char*) {}

// The harness's own loops stay out of the coverage map: it is the loader's
// branches the fuzzer should learn from.
#define DH_HARNESS __attribute__((no_sanitize("coverage")))

// An LZSS stream: a flag byte before every eight items, 1 bits for literals.
class Packer {
 public:
  DH_HARNESS void Literals(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      Flag(true);
      bytes_.push_back(bytes[i]);
    }
  }
  // Zero bytes as copies of the window's first slots, which hold zeros as long
  // as every byte written since the first 18 was a zero too.
  DH_HARNESS void Zeros(size_t count) {
    for (; count >= 3;) {
      const size_t n = std::min<size_t>(count, 18);
      Flag(false);
      bytes_.push_back(0);
      bytes_.push_back(static_cast<uint8_t>(n - 3));
      count -= n;
    }
    const uint8_t zero = 0;
    for (; count > 0; --count) Literals(&zero, 1);
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  DH_HARNESS void Flag(bool literal) {
    if (bit_ == 8) {
      flags_ = bytes_.size();
      bytes_.push_back(0);
      bit_ = 0;
    }
    if (literal) bytes_[flags_] |= static_cast<uint8_t>(1 << bit_);
    ++bit_;
  }
  std::vector<uint8_t> bytes_;
  size_t flags_ = 0;
  int bit_ = 8;
};

// The whole save file for `block`, whose heightmaps are flat: the header, then
// the block packed (the heightmaps as copies of zeros, the rest as literals)
// and chained.
DH_HARNESS std::vector<uint8_t> SaveFileOf(GameState& block) {
  auto* bytes = reinterpret_cast<uint8_t*>(&block);
  constexpr size_t kFlat = offsetof(GameState, Heightmaps);
  // The sum is the byte sum times a factor, so the zero heightmaps add nothing.
  block.StateSum = 0;
  block.StateSum = SaveByteSum(bytes, kFlat, block.PlayTime) +
                   SaveByteSum(bytes + kFirstFuzzed, kStateSize - kFirstFuzzed, block.PlayTime);
  static const Packer flat = [&] {
    Packer packer;
    packer.bytes().resize(kSaveHeaderSize);
    packer.Literals(bytes, kFlat);
    packer.Zeros(kFirstFuzzed - kFlat);
    return packer;
  }();
  Packer packer = flat;
  packer.Literals(bytes + kFirstFuzzed, kStateSize - kFirstFuzzed);
  std::vector<uint8_t>& file = packer.bytes();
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
  return std::move(file);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HeadlessKit kit;
  static const FuzzTempPath path("save-fuzz", ".dat");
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
