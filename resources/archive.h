// Reading the game's LE-7 archives. One archive is open at a time; its packed
// directory is unpacked and checked whole when it is opened, so a damaged
// archive is refused there with a clear message instead of being walked.
//
// Paths name the root folder first and use "\" between components, in
// Shift-JIS: "DATA\main.vha". ASCII letters compare without case on both sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/byte_buffer.h"

// Opens GamePath(name) ("DATA.LE7" -> <data folder>/dt/DATA.LE7), closing
// any open archive first. On failure reports the reason (unless quiet, for a
// file that is missing or unreadable; a damaged archive is always reported)
// and returns -1.
int OpenArchive(const char* name, int quiet);
// The same for a path as it stands (tools, tests). The path is remembered as
// the open archive's name.
int OpenArchiveAt(const char* path, int quiet);
void CloseArchive();
// Name of the open archive as given to OpenArchive, or "" when none is open.
const char* OpenArchiveName();

// Folds text in place the way names are compared: 'a'..'z' to upper case,
// both bytes of a two-byte Shift-JIS character kept as they are.
void FoldArchiveName(char* text);

enum class ArchiveLookup { kFound, kNotFound, kFailed };

// Looks `path` up in the open archive and reads the file into *contents
// (replacing what it held only when found). kFailed after a read error or a
// damaged packed stream, which is reported.
ArchiveLookup FindArchiveEntry(const char* path, ByteBuffer* contents);

// Whether the open archive holds `path`, without reading it. A file record
// matches when its name is the start of the remaining path (a name's length is
// not compared), which lets a caller probe "se01." for any extension.
bool ArchiveHasEntry(const char* path);

// Loads `path` from the archive `archiveName` (a GamePath name), opening it
// unless it is the open one; an archive opened here is closed after a
// successful load and left open after a failure. On success *buffer gets the
// contents (its old data freed); the byte after them is always 0, so
// `terminate` needs no extra work. A missing path is reported; *buffer keeps
// its contents on any failure. Returns 0 or -1.
int LoadArchiveFile(const char* path, ByteBuffer* buffer, const char* archiveName, int terminate);

// A Shift-JIS name or path as UTF-8 for messages and listings; a name with no
// UTF-8 form has its bytes outside ASCII written as \xNN.
std::string PrintableArchiveName(const std::string& sjis);

// Every file of the open archive in directory order (tools).
struct ArchiveEntryInfo {
  std::string path;     // Shift-JIS, root folder first, "\" between components
  uint32_t size = 0;    // unpacked size
  uint8_t method = 0;   // 0 stored, 1 LZSS
  uint32_t record = 0;  // position of the file record in the directory
};
std::vector<ArchiveEntryInfo> ListArchive();
// Reads one listed entry (even where another entry of the same name hides it
// from lookups).
ArchiveLookup ReadArchiveEntry(const ArchiveEntryInfo& entry, ByteBuffer* contents);
