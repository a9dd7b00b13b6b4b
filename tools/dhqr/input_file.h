// The input argument most commands take: a file on disk ("pic.v12") or an
// entry of an archive ("build/bin/dt/DATA.LE7:DATA/main.vha", the entry path in
// UTF-8 with "/" or "\" between components, found by the game's own lookup).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the whole input into *bytes. On failure prints one clear line on
// stderr and returns -1 (a command then returns 1).
int ReadInputFile(const char* spec, std::vector<uint8_t>* bytes);

// Reads one entry of an archive the same way (the archive is closed after).
int ReadArchiveInput(const char* archivePath, const char* entryUtf8, std::vector<uint8_t>* bytes);

// An entry path as the archive names it: Shift-JIS with "\" between
// components. False (after printing why) when it has no Shift-JIS form.
bool ArchivePathFromUtf8(const char* utf8, std::string* sjis);
