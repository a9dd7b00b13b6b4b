/*
 * Keeps the player's options record in memory and moves it to and from the options file as twelve
 * little-endian bytes. FromBytes and ToBytes fix the byte order of each field, so the file reads
 * the same on any host. ReadOptionsFile starts from the default bytes and lays the file's bytes
 * over them, and WriteOptionsFile hands the bytes to the atomic writer. LoadOptions and
 * SaveOptions apply both to the global Options at the game path.
 */
#include "resources/options.h"

#include <cstring>

#include "platform/system_locale.h"
#include "resources/error_report.h"
#include "resources/file_write.h"
#include "resources/game_file.h"

OptionsRecord Options = kDefaultOptions;

namespace {
void FromBytes(const uint8_t* b, OptionsRecord* o) {
  // Bytes 0..3 and 4..7 hold the two 32-bit fields, least significant first; the top byte is
  // widened to uint32_t before the shift by 24, so a byte of 128 or more never shifts into the
  // sign of an int.
  o->optionFlags = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  o->setupCount = b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<uint32_t>(b[7]) << 24);
  o->musicVolume = b[8];
  o->effectsVolume = b[9];
  o->reserved[0] = b[10];
  o->reserved[1] = b[11];
}

void ToBytes(const OptionsRecord& o, uint8_t* b) {
  for (int i = 0; i < 4; ++i) {
    b[i] = static_cast<uint8_t>(o.optionFlags >> (8 * i));
    b[4 + i] = static_cast<uint8_t>(o.setupCount >> (8 * i));
  }
  b[8] = o.musicVolume;
  b[9] = o.effectsVolume;
  b[10] = o.reserved[0];
  b[11] = o.reserved[1];
}
}  // namespace

int ReadOptionsFile(const char* path, OptionsRecord* out) {
  // The file is taken as it stands; a short one overlays only the bytes it
  // has on the defaults.
  uint8_t bytes[sizeof(OptionsRecord)];
  ToBytes(kDefaultOptions, bytes);
  GameFile file;
  if (file.Open(path, false) != 0) {
    *out = kDefaultOptions;
    return -1;
  }
  const int64_t size = file.Size();
  // Clamps the count to the record: a negative size reads nothing, and a longer file gives only
  // its first 12 bytes. A 5-byte file, for example, replaces bytes 0..4 and leaves bytes 5..11 at
  // their defaults.
  const size_t have = size < 0 ? 0 : size < static_cast<int64_t>(sizeof bytes) ? static_cast<size_t>(size) : sizeof bytes;
  // After a failed read the defaults are laid down again in full, and the call still returns 0, so
  // the file counts as opened.
  if (!file.Read(bytes, have)) ToBytes(kDefaultOptions, bytes);
  FromBytes(bytes, out);
  return 0;
}

int WriteOptionsFile(const char* path, const OptionsRecord& options) {
  uint8_t bytes[sizeof(OptionsRecord)];
  ToBytes(options, bytes);
  return WriteFileAtomically(path, bytes, sizeof bytes);
}

void LoadOptions() {
  // A return of 0 means the file opened, even when it was short or unreadable; only a file that
  // could not be opened falls through to the first-start path.
  if (ReadOptionsFile(GamePath(kOptionsFileName), &Options) == 0) return;
  // A first start: the system's language until the player chooses.
  Options.optionFlags = WithLanguage(Options.optionFlags, SystemLocaleLanguage());
  // Writing at once means the next start finds the file and keeps this language instead of asking
  // the system again.
  SaveOptions();
}

int SaveOptions() {
  const char* path = GamePath(kOptionsFileName);
  if (WriteOptionsFile(path, Options) == 0) return 0;
  ReportResourceError(ResourceError::kWriteFailed, path, "cannot write the options to %s", path);
  return -1;
}
