// String tables: the game's texts, loaded from line-oriented Shift-JIS files
// inside the archives and looked up by entry number.
//
// File format: lines end with CR LF (the CR ends an entry; the byte after it is
// skipped whatever it is); each line that does not start with ";" is one entry,
// numbered from 0; "\" "n" inside a line stands for a line feed; two-byte
// characters are copied as pairs, so their second byte is never syntax.
#pragma once

#include <cstdint>
#include <memory>

struct TextTable {
  std::unique_ptr<char[]> storage;  // the entries, back to back, each ended by a 0
  int32_t size = 0;                 // bytes in storage
  std::unique_ptr<const char*[]> entries;
  int32_t count = 0;
};

extern TextTable SysText;          // messages needed before a language is known
extern TextTable GameText;         // all game text in the chosen language
extern TextTable HeroProfileText;  // hero profile panel texts (Japanese only)

// Replaces the table with the entries parsed from `size` bytes of text (no
// terminator needed). 0, or -1 when memory runs out (the table is then empty
// and the out-of-memory error bit is set).
int ParseTextTable(TextTable& table, const char* text, size_t size);

// Empties the table, then reads `path` from the archive `archiveName` and
// parses it. 0, or -1 (table left empty) when the file cannot be read.
int LoadTextTable(TextTable& table, const char* path, const char* archiveName);

// Entry i, or " " for an index outside the table.
const char* GetText(const TextTable& table, int i);

// Loads GameText for the language (1 Japanese, with HeroProfileText; any other
// value English) from "DATA3.LE7". A failed load leaves the table empty, so
// every lookup shows " ".
void LoadLanguage(int language);

constexpr int kDataVersionMajor = 175;
constexpr int kDataVersionMinor = 1;
// 0 when "DATA\ver.txt" in "DATA.LE7" reads "175 1", 1 for other numbers, 255
// when it cannot be read.
int CheckDataVersion();
