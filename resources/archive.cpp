// The open archive keeps its unpacked directory in memory. The directory is
// checked whole when the archive is opened (every record inside its folder,
// every file's bytes inside the archive file, sizes a packed stream can
// reach), so the lookups after it walk records they can trust.
#include "resources/archive.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/sjis.h"
#include "resources/error_report.h"
#include "resources/game_file.h"
#include "resources/lzss.h"

namespace {
// Archive header: "LE-7", then a u32 packed directory size at 4 and a u32 unpacked size at 8.
constexpr size_t kHeaderSize = 16;
// Folder record: name length byte at 0, u32 bytes of file records at 4, u32 bytes of sub-folder
// records at 8, then the name, its file records and its sub-folders.
constexpr size_t kFolderHeader = 12;
// File record: name length at 0, method at 1 (0 stored, 1 LZSS), u32 size at 4, u32 packed size at
// 8, u32 offset at 12, then the name.
constexpr size_t kFileHeader = 16;
// Deeper nesting than any game path; the walks recurse once per level.
constexpr int kMaxDepth = 64;

struct OpenArchiveState {
  std::string name;
  std::string path;  // for messages
  std::unique_ptr<uint8_t[]> directory;
  uint32_t directorySize = 0;
  // Offsets count as if the directory were stored unpacked; e.g. a 100-byte directory packed to 60
  // gives delta -40, so offset 116 is read at file position 76.
  int64_t delta = 0;  // packedDirSize - dirSize: added to every file offset
  int64_t fileSize = 0;
  GameFile file;
} g_archive;

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// Offsets within a folder record at `at` of the directory.
const uint8_t* Dir(uint32_t at) { return g_archive.directory.get() + at; }
// Example: a folder named "DATA" at 0 has its files from 16; with 40 bytes of file records its
// sub-folders start at 56.
uint32_t FilesStart(uint32_t folder) { return folder + kFolderHeader + Dir(folder)[0]; }
uint32_t FoldersStart(uint32_t folder) { return FilesStart(folder) + Le32(Dir(folder) + 4); }
uint32_t FolderEnd(uint32_t folder) { return FoldersStart(folder) + Le32(Dir(folder) + 8); }
uint32_t FileEnd(uint32_t file) { return file + kFileHeader + Dir(file)[0]; }

void ReportCorrupt(const char* detail, uint32_t at) {
  ReportResourceError(ResourceError::kCorrupt, g_archive.path.c_str(),
                      "%s: damaged archive: %s (directory byte %u)", g_archive.path.c_str(), detail, at);
}

// --- Checking the directory ----------------------------------------------------

bool CheckFile(uint32_t at, uint32_t end) {
  // The header length is tested first so the name length byte is read only when the header fits;
  // callers keep at below end, so the subtractions cannot wrap.
  if (end - at < kFileHeader || end - at < kFileHeader + Dir(at)[0]) {
    ReportCorrupt("a file record runs past its folder", at);
    return false;
  }
  const uint8_t* r = Dir(at);
  const uint32_t size = Le32(r + 4), packedSize = Le32(r + 8);
  uint64_t stored = size;
  // A packed file's size must be reachable from its packed bytes, and only those bytes need to lie
  // in the archive; a stored file occupies its full size.
  if (r[1] == 1) {
    stored = packedSize;
    if (size > LzssMaxUnpackedSize(packedSize)) {
      ReportCorrupt("a packed file is larger than its packed bytes can hold", at);
      return false;
    }
  } else if (r[1] != 0) {
    ReportCorrupt("a file has an unknown packing method", at);
    return false;
  }
  // Done in 64 bits so a negative delta and a large 32-bit offset cannot wrap.
  const int64_t position = static_cast<int64_t>(Le32(r + 12)) + g_archive.delta;
  if (position < 0 || position + static_cast<int64_t>(stored) > g_archive.fileSize) {
    ReportCorrupt("a file's bytes lie outside the archive", at);
    return false;
  }
  return true;
}

bool CheckFolder(uint32_t at, uint32_t end, int depth) {
  if (depth > kMaxDepth) {
    ReportCorrupt("folders are nested too deeply", at);
    return false;
  }
  const uint8_t* r = Dir(at);
  // Summed in 64 bits so the three 32-bit lengths cannot wrap under end; the length test runs
  // first so the header is read only when it fits.
  if (end - at < kFolderHeader ||
      uint64_t{kFolderHeader} + r[0] + Le32(r + 4) + Le32(r + 8) > end - at) {
    ReportCorrupt("a folder record runs past its parent", at);
    return false;
  }
  const uint32_t foldersStart = FoldersStart(at), folderEnd = FolderEnd(at);
  // Each record is checked before its end is used to step, so both walks stay inside this folder.
  for (uint32_t file = FilesStart(at); file < foldersStart; file = FileEnd(file))
    if (!CheckFile(file, foldersStart)) return false;
  for (uint32_t folder = foldersStart; folder < folderEnd; folder = FolderEnd(folder))
    if (!CheckFolder(folder, folderEnd, depth + 1)) return false;
  return true;
}

// --- Reading the directory -------------------------------------------------------

int ReadDirectory() {
  GameFile& file = g_archive.file;
  uint8_t header[kHeaderSize];
  g_archive.fileSize = file.Size();
  // The header is read from position 0, which leaves the file positioned at the packed directory
  // for the read below.
  if (file.Seek(0) != 0 || !file.Read(header, sizeof header)) {
    ReportResourceError(ResourceError::kWrongFormat, g_archive.path.c_str(), "%s: too short for an archive",
                        g_archive.path.c_str());
    return -1;
  }
  if (std::memcmp(header, "LE-7", 4) != 0) {
    ReportResourceError(ResourceError::kWrongFormat, g_archive.path.c_str(), "%s: not an LE-7 archive",
                        g_archive.path.c_str());
    return -1;
  }
  const uint32_t packedSize = Le32(header + 4), size = Le32(header + 8);
  g_archive.delta = static_cast<int64_t>(packedSize) - size;
  // The packed directory must fit after the header, the unpacked one must hold at least the root
  // folder's header, and its size must be reachable from the packed bytes.
  if (packedSize > g_archive.fileSize - static_cast<int64_t>(kHeaderSize) || size < kFolderHeader ||
      size > LzssMaxUnpackedSize(packedSize)) {
    ReportResourceError(ResourceError::kCorrupt, g_archive.path.c_str(),
                        "%s: damaged archive: the directory sizes in the header do not fit the file",
                        g_archive.path.c_str());
    return -1;
  }
  std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[packedSize]);
  // nothrow, so sizes that pass the checks but cannot be allocated end in a reported error instead
  // of an exception.
  g_archive.directory.reset(new (std::nothrow) uint8_t[size]);
  if (!packed || !g_archive.directory) {
    ReportResourceError(ResourceError::kOutOfMemory, "", "out of memory reading %s", g_archive.path.c_str());
    return -1;
  }
  if (!file.Read(packed.get(), packedSize)) {
    ReportResourceError(ResourceError::kCorrupt, g_archive.path.c_str(), "%s: cannot read the directory",
                        g_archive.path.c_str());
    return -1;
  }
  // The directory is stored with every bit inverted.
  for (uint32_t i = 0; i < packedSize; ++i) packed[i] = static_cast<uint8_t>(~packed[i]);
  size_t produced = 0;
  LzssDecode(packed.get(), packedSize, g_archive.directory.get(), size, &produced);
  // A short stream would leave part of the directory unfilled, so it is refused before any walk.
  if (produced != size) {
    ReportResourceError(ResourceError::kCorrupt, g_archive.path.c_str(),
                        "%s: damaged archive: the packed directory ends after %zu of %u bytes", g_archive.path.c_str(),
                        produced, size);
    return -1;
  }
  g_archive.directorySize = size;
  // The root folder starts at 0 and spans the whole directory.
  return CheckFolder(0, size, 0) ? 0 : -1;
}

// --- Lookups ---------------------------------------------------------------------

// Folded copy of a directory name (at most 255 bytes) with `suffix` appended.
std::string FoldedName(uint32_t record, size_t nameOffset, const char* suffix) {
  // Both record kinds keep the name length at byte 0; only the name's offset differs.
  std::string name(reinterpret_cast<const char*>(Dir(record) + nameOffset), Dir(record)[0]);
  name += suffix;
  FoldArchiveName(name.data());
  return name;
}

// Whether `rest` goes on into a sub-folder: holds a "\" that is a character of
// its own (a Shift-JIS trail byte can be 0x5C too).
bool NamesSubFolder(const char* rest) {
  // Steps whole characters so a trail byte equal to 0x5C is never taken for a separator.
  for (const char* p = rest; *p; p = SjisNext(p))
    if (*p == '\\') return true;
  return false;
}

// Looks `rest` up from the folder at `folder`. Returns the file record, or 0
// (a file record never starts at 0, where the root folder does).
uint32_t FindInFolder(uint32_t folder, const char* rest, bool namePrefixMatches) {
  // The folder's own name plus "\" must begin rest; e.g. root "DATA" matches "DATA\MAIN.VHA" and
  // leaves "MAIN.VHA" for the files.
  const std::string prefix = FoldedName(folder, kFolderHeader, "\\");
  // A damaged folder name may hold a 0 byte: compare whole bytes, so the walk
  // never steps past the end of the looked-up name.
  if (std::strlen(rest) < prefix.size() || std::memcmp(rest, prefix.data(), prefix.size()) != 0) return 0;
  rest += prefix.size();
  if (!NamesSubFolder(rest)) {
    const size_t restLength = std::strlen(rest);
    for (uint32_t file = FilesStart(folder); file < FoldersStart(folder); file = FileEnd(file)) {
      const std::string name = FoldedName(file, kFileHeader, "");
      // Lookups need the whole name to be equal; with namePrefixMatches a record named "A.B" also
      // matches rest "A.BC". The first match in directory order wins.
      const bool match = namePrefixMatches ? name.size() <= restLength && std::memcmp(name.data(), rest, name.size()) == 0
                                           : name.size() == restLength && name == rest;
      if (match) return file;
    }
    return 0;
  }
  // Each sub-folder tests its own name against rest, so only a matching one descends; the first
  // hit in directory order is returned.
  for (uint32_t sub = FoldersStart(folder); sub < FolderEnd(folder); sub = FolderEnd(sub))
    if (const uint32_t file = FindInFolder(sub, rest, namePrefixMatches)) return file;
  return 0;
}

uint32_t FindRecord(const char* path, bool namePrefixMatches) {
  // With no archive open, every lookup reports not found.
  if (!g_archive.directory) return 0;
  std::string folded(path);
  // The path is folded in a copy, and FoldedName folds directory names the same way, so only ASCII
  // letters compare without case.
  FoldArchiveName(folded.data());
  return FindInFolder(0, folded.c_str(), namePrefixMatches);
}

ArchiveLookup ReadRecord(uint32_t record, ByteBuffer* contents) {
  const uint8_t* r = Dir(record);
  const uint32_t size = Le32(r + 4), packedSize = Le32(r + 8);
  const std::string name = PrintableArchiveName(std::string(reinterpret_cast<const char*>(r + kFileHeader), r[0]));
  // loaded is filled first and moved into *contents only at the end, so each failure leaves
  // *contents untouched.
  ByteBuffer loaded;
  // The packed buffer exists only for method 1; a stored file is read straight into loaded.
  std::unique_ptr<uint8_t[]> packed(r[1] == 1 ? new (std::nothrow) uint8_t[packedSize] : nullptr);
  if (loaded.Allocate(size) != 0 || (r[1] == 1 && !packed)) {
    ReportResourceError(ResourceError::kOutOfMemory, "", "out of memory reading %s", name.c_str());
    return ArchiveLookup::kFailed;
  }
  GameFile& file = g_archive.file;
  // The record's offset assumes an unpacked directory, and delta maps it to the real file
  // position.
  const bool read = file.Seek(Le32(r + 12) + g_archive.delta) == 0 &&
                    (r[1] == 1 ? file.Read(packed.get(), packedSize) : file.Read(loaded.data.get(), size));
  if (!read) {
    ReportResourceError(ResourceError::kCorrupt, g_archive.path.c_str(), "%s: cannot read %s",
                        g_archive.path.c_str(), name.c_str());
    return ArchiveLookup::kFailed;
  }
  if (r[1] == 1) {
    size_t produced = 0;
    // Decoding must produce exactly size bytes; a stream that ends early is refused.
    LzssDecode(packed.get(), packedSize, loaded.data.get(), size, &produced);
    if (produced != size) {
      ReportResourceError(ResourceError::kCorrupt, g_archive.path.c_str(), "%s: damaged archive: %s ends early",
                          g_archive.path.c_str(), name.c_str());
      return ArchiveLookup::kFailed;
    }
  }
  *contents = std::move(loaded);
  return ArchiveLookup::kFound;
}

// Calls visit(record, path) for every file record in directory order; path is
// the folder path ending in "\".
template <typename Visit>
void VisitFiles(uint32_t folder, const std::string& parent, const Visit& visit) {
  const std::string path =
      parent + std::string(reinterpret_cast<const char*>(Dir(folder) + kFolderHeader), Dir(folder)[0]) + "\\";
  // Files come before sub-folders, the same order the records are laid out and FindInFolder
  // searches them.
  for (uint32_t file = FilesStart(folder); file < FoldersStart(folder); file = FileEnd(file)) visit(file, path);
  for (uint32_t sub = FoldersStart(folder); sub < FolderEnd(folder); sub = FolderEnd(sub)) VisitFiles(sub, path, visit);
}
}  // namespace

std::string PrintableArchiveName(const std::string& sjis) {
  std::string utf8;
  // When SjisToUtf8 fails, printable ASCII is kept and every other byte is escaped, e.g. 0x82
  // becomes "\x82".
  if (SjisToUtf8(sjis, utf8)) return utf8;
  std::string escaped;
  for (unsigned char c : sjis) {
    char hex[8];
    std::snprintf(hex, sizeof hex, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
    escaped += hex;
  }
  return escaped;
}

void FoldArchiveName(char* text) {
  // Steps whole Shift-JIS characters, so a trail byte in 'a'..'z' is left as it is.
  for (char* p = text; *p; p = SjisNext(p))
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
}

int OpenArchiveAt(const char* path, int quiet) {
  // Any previous archive is closed first, so after a failed open none is open.
  CloseArchive();
  // The path is set before opening so every message from ReadDirectory can name it.
  g_archive.path = path;
  if (g_archive.file.Open(path, true) != 0) {
    if (!quiet) ReportResourceError(ResourceError::kArchiveOpen, path, "cannot open the archive %s", path);
    CloseArchive();
    return -1;
  }
  if (ReadDirectory() != 0) {
    CloseArchive();
    return -1;
  }
  // name is set only once the directory has passed its checks.
  g_archive.name = path;
  return 0;
}

int OpenArchive(const char* name, int quiet) {
  if (OpenArchiveAt(GamePath(name), quiet) != 0) return -1;
  // Replaces the resolved path with the name as given, which LoadArchiveFile compares against.
  g_archive.name = name;
  return 0;
}

void CloseArchive() {
  g_archive.directory.reset();
  g_archive.directorySize = 0;
  g_archive.file.Close();
  g_archive.name.clear();
  g_archive.path.clear();
}

const char* OpenArchiveName() { return g_archive.name.c_str(); }

ArchiveLookup FindArchiveEntry(const char* path, ByteBuffer* contents) {
  const uint32_t record = FindRecord(path, false);
  return record ? ReadRecord(record, contents) : ArchiveLookup::kNotFound;
}

bool ArchiveHasEntry(const char* path) { return FindRecord(path, true) != 0; }

int LoadArchiveFile(const char* path, ByteBuffer* buffer, const char* archiveName, int) {
  // The open archive is reused only when it was opened under this same name.
  const bool openedHere = g_archive.name != archiveName || !g_archive.directory;
  if (openedHere && OpenArchive(archiveName, 0) != 0) return -1;
  const ArchiveLookup result = FindArchiveEntry(path, buffer);
  // kFailed was already reported by ReadRecord; only a missing entry is reported here.
  if (result == ArchiveLookup::kNotFound)
    ReportResourceError(ResourceError::kEntryMissing, path, "%s is not in %s", PrintableArchiveName(path).c_str(), archiveName);
  if (result != ArchiveLookup::kFound) return -1;
  // Closed only on success; after a failure an archive opened here stays open.
  if (openedHere) CloseArchive();
  return 0;
}

std::vector<ArchiveEntryInfo> ListArchive() {
  std::vector<ArchiveEntryInfo> entries;
  if (!g_archive.directory) return entries;
  VisitFiles(0, "", [&](uint32_t file, const std::string& folder) {
    const uint8_t* r = Dir(file);
    // The record position is kept so ReadArchiveEntry can read exactly this record, even when a
    // lookup would find another.
    entries.push_back({folder + std::string(reinterpret_cast<const char*>(r + kFileHeader), r[0]), Le32(r + 4), r[1], file});
  });
  return entries;
}

ArchiveLookup ReadArchiveEntry(const ArchiveEntryInfo& entry, ByteBuffer* contents) {
  // Only a record of the archive open now: an entry listed from another one
  // may point anywhere.
  bool known = false;
  // Walks every record, without stopping early, to confirm that entry.record is where one starts.
  if (g_archive.directory)
    VisitFiles(0, "", [&](uint32_t file, const std::string&) { known = known || file == entry.record; });
  return known ? ReadRecord(entry.record, contents) : ArchiveLookup::kFailed;
}
