/*
 * Reads the tool's input argument into bytes. A path that exists on disk is read whole. Otherwise
 * a spec of the form "NAME.le7:ENTRY" is split at the first colon that follows an archive name.
 * The entry is then turned into a Shift-JIS path with backslashes, looked up in that archive and
 * copied out. Failures return -1 or false, in most cases after one DhqrFail line.
 */
#include "tools/dhqr/input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <strings.h>

#include "platform/sjis.h"
#include "resources/archive.h"
#include "tools/dhqr/command.h"

bool ArchivePathFromUtf8(const char* utf8, std::string* sjis) {
  if (!Utf8ToSjis(utf8, *sjis)) {
    DhqrFail("\"%s\" has no Shift-JIS form, so no archive holds it", utf8);
    return false;
  }
  // "/" (0x2F) is never the second byte of a two-byte character.
  for (char& c : *sjis)
    if (c == '/') c = '\\';
  return true;
}

int ReadArchiveInput(const char* archivePath, const char* entryUtf8, std::vector<uint8_t>* bytes) {
  std::string path;
  if (!ArchivePathFromUtf8(entryUtf8, &path)) return -1;
  if (OpenArchiveAt(archivePath, 0) != 0) return -1;  // the reason is already printed
  ByteBuffer contents;
  const ArchiveLookup result = FindArchiveEntry(path.c_str(), &contents);
  // The archive is closed before the result is examined, so it is closed on every path after a
  // successful open; the copy below reads contents after the close.
  CloseArchive();
  if (result == ArchiveLookup::kNotFound) {
    DhqrFail("%s: no entry %s", archivePath, entryUtf8);
    return -1;
  }
  // Any result other than kFound or kNotFound returns -1 with no message from this function.
  if (result != ArchiveLookup::kFound) return -1;
  bytes->assign(contents.data.get(), contents.data.get() + contents.size);
  return 0;
}

int ReadInputFile(const char* spec, std::vector<uint8_t>* bytes) {
  std::error_code error;
  // Only a spec that names no existing path is tried as an archive entry, so a file on disk whose
  // name contains a colon is still read directly; if the check itself fails, error is set, false
  // comes back and the archive form is tried.
  if (!std::filesystem::exists(spec, error)) {
    // "A.LE7:PATH": the first ':' that follows an archive name.
    for (const char* colon = std::strchr(spec, ':'); colon; colon = std::strchr(colon + 1, ':')) {
      // The colon needs at least four characters before it, ending in ".le7" in any case; for
      // "x.le7:a:b" the first colon qualifies, giving archive "x.le7" and entry "a:b". A spec with
      // no such colon falls through to the disk read and fails there.
      if (colon - spec >= 4 && strncasecmp(colon - 4, ".le7", 4) == 0)
        return ReadArchiveInput(std::string(spec, colon).c_str(), colon + 1, bytes);
    }
  }
  if (std::filesystem::is_directory(spec, error)) {
    DhqrFail("cannot read %s: it is a folder", spec);
    return -1;
  }
  std::ifstream in(spec, std::ios::binary);
  if (!in) {
    DhqrFail("cannot open %s: %s", spec, std::strerror(errno));
    return -1;
  }
  // Copying through the stream buffer reads up to end of file; only bad() is taken as a read
  // failure.
  bytes->assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    DhqrFail("cannot read %s", spec);
    return -1;
  }
  return 0;
}
