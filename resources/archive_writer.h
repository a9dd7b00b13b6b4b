// Writing LE-7 archives (the data builder and `dhqr-tool archive pack`).
// Names are given in UTF-8 and stored in Shift-JIS; every file is LZSS-packed
// when that makes it smaller and stored as is otherwise. The same input always
// gives the same bytes: folders and files are written sorted by their stored
// names, and every reserved or unread byte is 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ArchiveSource {
  std::string path;  // UTF-8, "/" between folders, relative to the root: "font/f0.pff"
  std::vector<uint8_t> bytes;
};

// Builds an archive whose root folder is `rootUtf8` ("DATA"). Returns 0, or -1
// with a reported error (a name with no Shift-JIS form, an empty or too long
// name, two files whose names differ only in ASCII case, a file over 4 GiB).
int BuildArchive(const char* rootUtf8, const std::vector<ArchiveSource>& files, std::vector<uint8_t>* archive);

// Builds the archive and writes it to outPath (through a temporary file, so a
// failed write leaves an older archive in place). 0 or -1.
int WriteArchive(const char* rootUtf8, const std::vector<ArchiveSource>& files, const char* outPath);

// Packs every regular file under `folder` into outPath; the root folder is
// named after the folder's last path component. 0 or -1.
int PackFolder(const char* folder, const char* outPath);
