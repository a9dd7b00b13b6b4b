// dhqr-tool archive list / cat / extract / pack.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "platform/sjis.h"
#include "resources/archive.h"
#include "resources/archive_writer.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/input_file.h"
#include "tools/dhqr/output_file.h"

namespace {
// Prints one tab-separated line per entry: the path made printable, the size and the method.
int RunList(int argc, char** argv) {
  if (argc != 2) return DhqrUsage();
  // A failed open exits with status 1, and this function prints nothing of its own.
  if (OpenArchiveAt(argv[1], 0) != 0) return kDhqrExitFailure;
  for (const ArchiveEntryInfo& entry : ListArchive())
    std::printf("%s\t%u\t%u\n", PrintableArchiveName(entry.path).c_str(), entry.size, entry.method);
  CloseArchive();
  return 0;
}

// ReadArchiveInput takes the archive and the entry path and fills bytes, which go to standard
// output unchanged.
int RunCat(int argc, char** argv) {
  if (argc != 3) return DhqrUsage();
  std::vector<uint8_t> bytes;
  if (ReadArchiveInput(argv[1], argv[2], &bytes) != 0) return kDhqrExitFailure;
  // A short write or a failed flush counts as a failure, so a closed pipe or a full disk is
  // reported instead of being silently lost.
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
    return DhqrFail("cannot write to standard output");
  return 0;
}

// The place of an entry under `folder`, or an empty path when a component
// could escape it or has no UTF-8 form.
std::filesystem::path ExtractPath(const std::filesystem::path& folder, const std::string& sjisPath) {
  // Converts the Shift JIS path to UTF-8 and splits it on backslashes. Each component must be
  // non-empty, must not be "." or "..", and must contain no '/'. For example, "DATA\A.BIN" becomes
  // folder/DATA/A.BIN, while "DATA\..\X" gives an empty path.
  std::string utf8;
  if (!SjisToUtf8(sjisPath, utf8)) return {};
  std::filesystem::path out = folder;
  size_t start = 0;
  while (true) {
    const size_t end = utf8.find('\\', start);
    const std::string part = utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos) return {};
    out /= part;
    // The last component, the one with no backslash after it, ends the loop.
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

int RunExtract(int argc, char** argv) {
  if (argc != 3) return DhqrUsage();
  if (OpenArchiveAt(argv[1], 0) != 0) return kDhqrExitFailure;
  int status = 0;
  std::set<std::string> written;  // the first of two same-named entries is the one the game finds
  for (const ArchiveEntryInfo& entry : ListArchive()) {
    // The first unusable name stops the whole extraction with status 1, and files already written
    // stay on disk.
    const std::filesystem::path out = ExtractPath(argv[2], entry.path);
    if (out.empty()) {
      status = DhqrFail("%s: cannot extract \"%s\": not a usable file name", argv[1], PrintableArchiveName(entry.path).c_str());
      break;
    }
    // A target path that was already written is skipped, so only the first of two same-named
    // entries reaches the disk.
    if (!written.insert(out.string()).second) continue;
    ByteBuffer contents;
    std::error_code error;
    // The error_code overload keeps create_directories from throwing; its result is not checked
    // here.
    std::filesystem::create_directories(out.parent_path(), error);
    if (ReadArchiveEntry(entry, &contents) != ArchiveLookup::kFound) {
      status = kDhqrExitFailure;
      break;
    }
    // The entry's buffer is copied into a vector because that is what WriteOutputFile takes.
    if (WriteOutputFile(out.c_str(), std::vector<uint8_t>(contents.data.get(), contents.data.get() + contents.size)) !=
        0) {
      status = kDhqrExitFailure;
      break;
    }
  }
  // This is reached on success and after every break, so an archive that opened is always closed.
  CloseArchive();
  return status;
}

int RunPack(int argc, char** argv) {
  if (argc != 3) return DhqrUsage();
  // Any nonzero result from PackFolder becomes exit status 1.
  return PackFolder(argv[1], argv[2]) == 0 ? 0 : kDhqrExitFailure;
}

DhqrRegistrar g_list({"archive list", "A.LE7", "one line per file: path, tab, size, tab, method (0 stored, 1 LZSS)",
                      RunList});
DhqrRegistrar g_cat({"archive cat", "A.LE7 PATH", "an entry's bytes on standard output (PATH in UTF-8, / or \\)",
                     RunCat});
DhqrRegistrar g_extract({"archive extract", "A.LE7 DIR", "every file into DIR/<root folder>/...", RunExtract});
DhqrRegistrar g_pack({"archive pack", "DIR OUT.LE7", "pack a folder tree; the root folder is named after DIR",
                      RunPack});
}  // namespace
