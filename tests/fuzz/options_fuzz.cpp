// Options files of any length and content, read the way the game reads
// "opt.sys": whole bytes are taken as they stand, missing ones are the
// defaults', and what was read is written back and read again unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/program_folders.h"
#include "resources/error_report.h"
#include "resources/game_file.h"
#include "resources/options.h"
#include "tests/fuzz/fuzz_temp.h"

namespace {
bool Same(const OptionsRecord& a, const OptionsRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzTempPath folder("options-fuzz", "");
  static const bool ready = [] {
    std::error_code ignored;
    std::filesystem::create_directory(folder.str(), ignored);
    if (!std::filesystem::is_directory(folder.str())) __builtin_trap();
    SetPlayerDirectory(folder.c_str());
    SetResourceErrorReporter([](ResourceError, const char*, const char*) {});
    return true;
  }();
  (void)ready;
  if (size > 64) return 0;  // the record is 12 bytes; the rest is never read
  const std::string path = GamePath(kOptionsFileName);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  LoadOptions();
  uint8_t expected[sizeof(OptionsRecord)];
  std::memcpy(expected, &kDefaultOptions, sizeof expected);  // the record is stored little-endian
  std::memcpy(expected, data, std::min(size, sizeof expected));
  if (std::memcmp(&Options, expected, sizeof expected) != 0) __builtin_trap();

  const OptionsRecord loaded = Options;
  if (SaveOptions() != 0) return 0;
  OptionsRecord again;
  if (ReadOptionsFile(path.c_str(), &again) != 0 || !Same(again, loaded)) __builtin_trap();
  return 0;
}
