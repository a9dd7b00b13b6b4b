// dhqr-tool options show: an options file in words.
#include <cstdio>
#include <filesystem>

#include "resources/game_file.h"
#include "resources/options.h"
#include "tools/dhqr/command.h"

namespace {
const char* OnOff(uint32_t flags, uint32_t bit) { return flags & bit ? "on" : "off"; }

int RunShow(int argc, char** argv) {
  if (argc > 2) return DhqrUsage();
  // Without FILE, the options path GamePath gives for the game is read.
  const char* path = argc == 2 ? argv[1] : GamePath(kOptionsFileName);
  OptionsRecord o;
  if (ReadOptionsFile(path, &o) != 0) return DhqrFail("cannot open %s (the game would use the defaults)", path);
  std::error_code error;
  // The size is read separately to notice a short file; if it cannot be read, error is set and the
  // note below is left out.
  const auto bytes = std::filesystem::file_size(path, error);
  static const char* const kLanguages[] = {"English", "Japanese"};
  const int language = OptionLanguage(o.optionFlags), difficulty = OptionDifficulty(o.optionFlags);
  std::printf("file: %s\n", path);
  // A 4-byte file, for example, prints "only 4 of 12 bytes".
  if (!error && bytes < sizeof(OptionsRecord))
    std::printf("note: only %ju of 12 bytes; the rest are the defaults\n", static_cast<uintmax_t>(bytes));
  std::printf("flags: 0x%08X\n", o.optionFlags);
  std::printf("music: %s\n", OnOff(o.optionFlags, kOptionMusic));
  std::printf("sound effects: %s\n", OnOff(o.optionFlags, kOptionEffects));
  // The slot is zero-based while the save file name counts from 1, so slot 0 is shown as
  // save_dhqr_1.dat.
  std::printf("save slot: %d (save_dhqr_%d.dat)\n", OptionSaveSlot(o.optionFlags), OptionSaveSlot(o.optionFlags) + 1);
  // What the game makes of each value: any language but 1 is English, and a
  // difficulty past the options screen's range is played as stored.
  std::printf("language: %s%s\n", kLanguages[language == 1 ? 1 : 0], language > 1 ? " (an unknown value)" : "");
  std::printf("difficulty: %d%s\n", difficulty, difficulty > 4 ? " (beyond the options screen's 0..4)" : "");
  // A setup count of 0 gets the note about the first-run options screen.
  std::printf("setup count: %u%s\n", o.setupCount, o.setupCount == 0 ? " (the first-run options screen comes up)" : "");
  std::printf("music volume: %u\n", o.musicVolume);
  std::printf("effects volume: %u\n", o.effectsVolume);
  return 0;
}

DhqrRegistrar g_show({"options show", "[FILE]", "the settings in an options file (default: opt.sys by the game)",
                      RunShow});
}  // namespace
