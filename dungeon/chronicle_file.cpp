/*
 * Stores the process-wide Chronicle as a 16-byte header followed by the raw record bytes. The
 * writer builds the whole file in one buffer, sums the payload with 32-bit FNV-1a and passes it to
 * WriteFileAtomically. The reader checks, in order, the file size, magic, version, payload size,
 * sum and field ranges. Only then does it copy the record into the live chronicle. A missing file
 * or any failed check clears the chronicle instead.
 */
#include "dungeon/chronicle_file.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "dungeon/chronicle.h"
#include "resources/file_write.h"
#include "resources/game_file.h"

namespace {

constexpr uint32_t kMagic = 0x48434844;  // "DHCH"
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 16;

// The fields in file order; the static_assert keeps the struct at the 16 bytes the reader's size
// check assumes.
struct Header {
  uint32_t magic;
  uint16_t version;
  uint16_t zero;
  uint32_t payloadSize;
  uint32_t sum;
};
static_assert(sizeof(Header) == kHeaderSize);

// The standard 32-bit FNV-1a offset basis and prime, applied byte by byte.
uint32_t Fnv1a(const uint8_t* bytes, size_t count) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < count; ++i) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

bool InRange(const Chronicle& c) {
  // x & (x - 1) clears the lowest set bit, so it is zero only for a single bit: 8 & 7 is 0 and
  // passes, 6 & 5 is 4 and fails.
  const bool strideOk = c.gameStride != 0 && (c.gameStride & (c.gameStride - 1)) == 0;
  // ChronicleStep compacts as soon as gameCount reaches 480 and resets stepInMinute at 1860, so a
  // saved record can never hold those values.
  return strideOk && c.gameCount < kChronicleGameSamples && c.stepInMinute < kStepsPerGameMinute;
}

// Clears before reporting, so every refusal leaves an empty chronicle; a null reason is allowed.
ChronicleRead Refuse(std::string* reason, const char* why) {
  ClearChronicle();
  if (reason) *reason = why;
  return ChronicleRefused;
}

}  // namespace

std::string ChronicleFilePath(const char* savePath) {
  std::string path = savePath;
  // Only a trailing ".dat" is replaced: "save_1.dat" gives "save_1.hist", while "save" gives
  // "save.hist".
  if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".dat") == 0) path.resize(path.size() - 4);
  return path + ".hist";
}

int WriteChronicleFile(const char* path) {
  const Chronicle& c = TheChronicle();
  // nothrow makes an allocation failure return -1 instead of throwing.
  std::unique_ptr<uint8_t[]> file(new (std::nothrow) uint8_t[kHeaderSize + sizeof c]);
  if (!file) return -1;
  std::memcpy(file.get() + kHeaderSize, &c, sizeof c);
  const Header header{kMagic, kVersion, 0, static_cast<uint32_t>(sizeof c), Fnv1a(file.get() + kHeaderSize, sizeof c)};
  std::memcpy(file.get(), &header, sizeof header);
  return WriteFileAtomically(path, file.get(), kHeaderSize + sizeof c);
}

ChronicleRead ReadChronicleFile(const char* path, std::string* reason) {
  GameFile file;
  // A file that cannot be opened counts as missing, not refused, and no reason is written.
  if (file.Open(path, false) != 0) {
    ClearChronicle();
    return ChronicleMissing;
  }
  // The exact size is checked first, so the reads below never run short on a well-formed length.
  if (file.Size() != static_cast<int64_t>(kHeaderSize + sizeof(Chronicle))) return Refuse(reason, "wrong file size");
  Header header;
  if (!file.Read(&header, sizeof header)) return Refuse(reason, "cannot read the header");
  if (header.magic != kMagic) return Refuse(reason, "not a history file (wrong magic)");
  if (header.version != kVersion) return Refuse(reason, "unsupported history version");
  if (header.payloadSize != sizeof(Chronicle)) return Refuse(reason, "wrong history size");
  // The record is read into a separate heap copy so the live chronicle changes only after every
  // check has passed.
  std::unique_ptr<Chronicle> loaded(new (std::nothrow) Chronicle);
  if (!loaded) return Refuse(reason, "out of memory");
  if (!file.Read(loaded.get(), sizeof(Chronicle))) return Refuse(reason, "cannot read the history");
  if (Fnv1a(reinterpret_cast<const uint8_t*>(loaded.get()), sizeof(Chronicle)) != header.sum)
    return Refuse(reason, "history sum mismatch");
  if (!InRange(*loaded)) return Refuse(reason, "history values out of range");
  TheChronicle() = *loaded;
  return ChronicleLoaded;
}
