// The player's settings: one 12-byte record, kept in memory for the whole run
// and stored byte for byte (little-endian) in "opt.sys" in the player-files folder.
#pragma once

#include <cstdint>

struct OptionsRecord {
  // Bit 0 music on, bit 1 sound effects on, bits 3..6 save slot (save number
  // = slot + 1), bits 14..16 language (0 English, 1 Japanese), bits 19..21
  // difficulty (0..4); the other bits keep the default's values.
  uint32_t optionFlags;
  uint32_t setupCount;  // first-run options screen confirmations; 0 = never set up
  uint8_t musicVolume;  // 0..255
  uint8_t effectsVolume;
  uint8_t reserved[2];
};
static_assert(sizeof(OptionsRecord) == 12);

extern OptionsRecord Options;

constexpr OptionsRecord kDefaultOptions = {0x26403, 0, 240, 255, {0, 0}};
constexpr const char* kOptionsFileName = "opt.sys";

// The fields packed into optionFlags.
constexpr uint32_t kOptionMusic = 1u << 0;
constexpr uint32_t kOptionEffects = 1u << 1;
constexpr int OptionSaveSlot(uint32_t flags) { return static_cast<int>((flags >> 3) & 0xF); }
constexpr int OptionLanguage(uint32_t flags) { return static_cast<int>((flags >> 14) & 0x7); }
constexpr int kLanguageEnglish = 0;
constexpr int kLanguageJapanese = 1;  // any other value plays in English
constexpr int OptionDifficulty(uint32_t flags) { return static_cast<int>((flags >> 19) & 0x7); }
constexpr uint32_t WithSaveSlot(uint32_t flags, int slot) {
  return (flags & ~(0xFu << 3)) | ((static_cast<uint32_t>(slot) & 0xF) << 3);
}
constexpr uint32_t WithLanguage(uint32_t flags, int language) {
  return (flags & ~(0x7u << 14)) | ((static_cast<uint32_t>(language) & 0x7) << 14);
}
constexpr uint32_t WithDifficulty(uint32_t flags, int difficulty) {
  return (flags & ~(0x7u << 19)) | ((static_cast<uint32_t>(difficulty) & 0x7) << 19);
}

// Reads "opt.sys" into Options. A missing or unreadable file gives the
// defaults in the language of the system's locale, written at once; a short file fills only the bytes it has (over
// the defaults).
void LoadOptions();
// Writes Options to "opt.sys" (atomically). A failure is reported (kind
// kWriteFailed) and returns -1; the in-memory options stay as they are. The
// caller clears its input state after a failed write.
int SaveOptions();

// The same for a given path (tools, tests). 0, or -1 when the file could not
// be opened (*out then holds the defaults).
int ReadOptionsFile(const char* path, OptionsRecord* out);
int WriteOptionsFile(const char* path, const OptionsRecord& options);
