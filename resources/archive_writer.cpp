/*
 * Builds LE-7 archives in the layout the reader expects. AddFile sorts sources into a tree of
 * Folder maps, converting each path component to Shift-JIS and refusing duplicates and case
 * clashes. FolderBytes then sizes the directory so that WriteFolder can give every file its final
 * offset while it appends records and data in one pass. BuildArchive packs and bit-inverts the
 * directory and puts the header in front; WriteArchive writes the result and PackFolder gathers
 * the sources from a folder on disk.
 */
#include "resources/archive_writer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/sjis.h"
#include "resources/archive.h"
#include "resources/error_report.h"
#include "resources/file_write.h"
#include "resources/lzss.h"

namespace {
// A record holds its name length in one byte.
constexpr size_t kMaxName = 255;

struct Folder {
  // Keyed by the stored (Shift-JIS) name, so every walk is in byte order.
  std::map<std::string, const ArchiveSource*> files;
  std::map<std::string, Folder> folders;
  // Shared by this folder's files and sub-folders, so a file and a folder differing only in case
  // clash too.
  std::map<std::string, std::string> foldedNames;  // folded -> stored, to find case clashes
};

void Put32(std::vector<uint8_t>& out, size_t at, uint64_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The stored form of one name, or "" after reporting why there is none.
std::string StoredName(const std::string& utf8, const std::string& wholePath) {
  std::string sjis;
  // "\" is the stored separator, so a name holding one would read back as a path; empty, "." and
  // ".." names are refused as well.
  if (utf8.empty() || utf8 == "." || utf8 == ".." || utf8.find('\\') != std::string::npos) {
    ReportResourceError(ResourceError::kWriteFailed, "", "cannot store \"%s\": bad name \"%s\"", wholePath.c_str(),
                        utf8.c_str());
    return "";
  }
  if (!Utf8ToSjis(utf8, sjis)) {
    ReportResourceError(ResourceError::kWriteFailed, "", "cannot store \"%s\": \"%s\" has no Shift-JIS form",
                        wholePath.c_str(), utf8.c_str());
    return "";
  }
  if (sjis.size() > kMaxName) {
    ReportResourceError(ResourceError::kWriteFailed, "", "cannot store \"%s\": \"%s\" is longer than %zu bytes",
                        wholePath.c_str(), utf8.c_str(), kMaxName);
    return "";
  }
  return sjis;
}

// Records `name` in the folder's case-folded names; false (reported) when a
// different name already folds the same way, since lookups could not tell
// them apart.
bool ClaimName(Folder& folder, const std::string& name, const std::string& wholePath) {
  std::string folded = name;
  FoldArchiveName(folded.data());
  // Claiming the same name again, as for a folder reused by a later path, succeeds; only a
  // different spelling that folds the same way fails.
  auto [it, added] = folder.foldedNames.emplace(folded, name);
  if (added || it->second == name) return true;
  ReportResourceError(ResourceError::kWriteFailed, "", "cannot store \"%s\": a name differing only in case is there",
                      wholePath.c_str());
  return false;
}

int AddFile(Folder& root, const ArchiveSource& source) {
  Folder* folder = &root;
  size_t start = 0;
  while (true) {
    const size_t slash = source.path.find('/', start);
    // Example: "gfx/main.vha" gives the folder part "gfx", then, with no '/' left, the file name
    // "main.vha".
    const std::string part = source.path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const std::string name = StoredName(part, source.path);
    if (name.empty()) return -1;
    if (slash == std::string::npos) {
      if (folder->files.count(name)) {
        ReportResourceError(ResourceError::kWriteFailed, "", "cannot store \"%s\" twice", source.path.c_str());
        return -1;
      }
      if (!ClaimName(*folder, name, source.path)) return -1;
      folder->files[name] = &source;
      return 0;
    }
    // A folder name is claimed only the first time it appears; operator[] then creates the folder
    // or reuses it.
    if (!folder->folders.count(name) && !ClaimName(*folder, name, source.path)) return -1;
    folder = &folder->folders[name];
    start = slash + 1;
  }
}

struct Packed {
  std::vector<uint8_t> bytes;  // as stored
  bool lzss = false;
};

Packed PackContents(const std::vector<uint8_t>& bytes) {
  Packed result;
  if (!bytes.empty()) {
    result.bytes.resize(LzssMaxPackedSize(bytes.size()));
    const size_t packed = LzssEncode(bytes.data(), bytes.size(), result.bytes.data());
    // LZSS is kept only when the result is strictly smaller; otherwise, and for empty input, the
    // bytes are stored as they are.
    if (packed > 0 && packed < bytes.size()) {
      result.bytes.resize(packed);
      result.lzss = true;
      return result;
    }
  }
  result.bytes = bytes;
  return result;
}

size_t FilesBytes(const Folder& folder) {
  size_t n = 0;
  for (const auto& [name, source] : folder.files) n += 16 + name.size();
  return n;
}

size_t FolderBytes(const std::string& name, const Folder& folder) {
  // Counts what WriteFolder writes: a 12-byte header plus the name, 16 bytes plus the name per
  // file, then every sub-folder; both walk the same maps in the same order, so the totals agree.
  size_t n = 12 + name.size() + FilesBytes(folder);
  for (const auto& [subName, sub] : folder.folders) n += FolderBytes(subName, sub);
  return n;
}

// Appends the folder record to `dir` and the file contents to `data`; file
// offsets count as if the directory were stored unpacked (dataStart is where
// the data would begin then).
void WriteFolder(const std::string& name, const Folder& folder, uint64_t dataStart, std::vector<uint8_t>& dir,
                 std::vector<uint8_t>& data) {
  const size_t at = dir.size();
  dir.resize(at + 12);
  dir[at] = static_cast<uint8_t>(name.size());
  const size_t filesBytes = FilesBytes(folder);
  // The files-bytes field is known up front; the folders-bytes field is patched once the
  // sub-folders are written.
  Put32(dir, at + 4, filesBytes);
  dir.insert(dir.end(), name.begin(), name.end());
  for (const auto& [fileName, source] : folder.files) {
    const Packed packed = PackContents(source->bytes);
    const size_t record = dir.size();
    dir.resize(record + 16);
    dir[record] = static_cast<uint8_t>(fileName.size());
    dir[record + 1] = packed.lzss ? 1 : 0;
    Put32(dir, record + 4, source->bytes.size());
    Put32(dir, record + 8, packed.bytes.size());
    // Counted as if the directory were unpacked; the reader adds packedDirSize - dirSize to reach
    // the real position.
    Put32(dir, record + 12, dataStart + data.size());
    dir.insert(dir.end(), fileName.begin(), fileName.end());
    data.insert(data.end(), packed.bytes.begin(), packed.bytes.end());
  }
  const size_t foldersStart = dir.size();
  for (const auto& [subName, sub] : folder.folders) WriteFolder(subName, sub, dataStart, dir, data);
  // Spans every nested record written below, which is how the reader finds where this folder ends.
  Put32(dir, at + 8, dir.size() - foldersStart);
}
}  // namespace

int BuildArchive(const char* rootUtf8, const std::vector<ArchiveSource>& files, std::vector<uint8_t>* archive) {
  const std::string root = StoredName(rootUtf8, rootUtf8);
  if (root.empty()) return -1;
  Folder tree;
  uint64_t total = 0;
  for (const ArchiveSource& source : files) {
    if (AddFile(tree, source) != 0) return -1;
    total += source.bytes.size();
  }
  // Worked out before writing so that every file offset is known while WriteFolder appends
  // records.
  const size_t dirSize = FolderBytes(root, tree);
  // Stored data never exceeds the input, so this bounds every offset.
  if (16 + dirSize + total > UINT32_MAX) {
    ReportResourceError(ResourceError::kWriteFailed, "", "cannot store %s: more than 4 GiB", rootUtf8);
    return -1;
  }
  std::vector<uint8_t> dir, data;
  dir.reserve(dirSize);
  // dataStart is the header plus the unpacked directory.
  WriteFolder(root, tree, 16 + dirSize, dir, data);

  std::vector<uint8_t> packedDir(LzssMaxPackedSize(dir.size()));
  packedDir.resize(LzssEncode(dir.data(), dir.size(), packedDir.data()));
  // An empty result from LzssEncode counts as failure; dir always holds at least the root folder's
  // 12 header bytes.
  if (packedDir.empty()) {
    ReportResourceError(ResourceError::kOutOfMemory, "", "out of memory packing %s", rootUtf8);
    return -1;
  }
  // Inverted bit by bit, which ReadDirectory undoes.
  for (uint8_t& b : packedDir) b = static_cast<uint8_t>(~b);

  // Header bytes 12 to 15 stay 0.
  archive->assign(16, 0);
  (*archive)[0] = 'L', (*archive)[1] = 'E', (*archive)[2] = '-', (*archive)[3] = '7';
  Put32(*archive, 4, packedDir.size());
  Put32(*archive, 8, dir.size());
  archive->insert(archive->end(), packedDir.begin(), packedDir.end());
  archive->insert(archive->end(), data.begin(), data.end());
  return 0;
}

int WriteArchive(const char* rootUtf8, const std::vector<ArchiveSource>& files, const char* outPath) {
  std::vector<uint8_t> archive;
  if (BuildArchive(rootUtf8, files, &archive) != 0) return -1;
  if (WriteFileAtomically(outPath, archive.data(), archive.size()) == 0) return 0;
  ReportResourceError(ResourceError::kWriteFailed, outPath, "cannot write %s", outPath);
  return -1;
}

int PackFolder(const char* folder, const char* outPath) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Normalized so the relative paths and the root name come from a clean absolute path.
  const fs::path base = fs::absolute(folder, error).lexically_normal();
  if (!fs::is_directory(base, error)) {
    ReportResourceError(ResourceError::kWriteFailed, folder, "%s is not a folder", folder);
    return -1;
  }
  std::vector<ArchiveSource> files;
  for (fs::recursive_directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
    // Anything that is not a regular file is skipped; folders only arise from file paths, so an
    // empty folder is not stored.
    if (!it->is_regular_file(error)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    // generic_string uses '/', which AddFile splits paths on.
    ArchiveSource source{fs::relative(it->path(), base, error).generic_string(),
                         std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})};
    // eof is the normal end of the read; any other stream failure stops the whole pack.
    if (!in.good() && !in.eof()) {
      ReportResourceError(ResourceError::kWriteFailed, "", "cannot read %s", it->path().c_str());
      return -1;
    }
    files.push_back(std::move(source));
  }
  if (error) {
    ReportResourceError(ResourceError::kWriteFailed, folder, "cannot read the folder %s: %s", folder,
                        error.message().c_str());
    return -1;
  }
  // "DATA/" names the folder DATA too.
  const std::string root = (base.filename().empty() ? base.parent_path() : base).filename().string();
  // Example: "DATA/" normalizes to a path whose filename is empty, so the root name is taken from
  // its parent and comes out as "DATA".
  return WriteArchive(root.c_str(), files, outPath);
}
