/*
 * Parses CR-separated Shift-JIS text into TextTable entries. ParseTextTable builds a work buffer
 * in which each CR becomes a 0, each "\n" escape becomes a line feed, and ";" comment lines are
 * dropped. It then copies the result into storage of exactly the used size and points entries at
 * each 0-ended string. LoadTextTable fills a table from an archive file, LoadLanguage fills the
 * global tables that way, and GetText reads entries by number.
 */
#include "text/text_table.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/sjis.h"
#include "resources/archive.h"
#include "resources/error_flags.h"

TextTable SysText;
TextTable GameText;
TextTable HeroProfileText;

namespace {

void Clear(TextTable& table) {
  table.storage.reset();
  table.entries.reset();
  table.size = 0;
  table.count = 0;
}

// Steps over comment lines starting at `at`: each runs to its carriage return,
// and the byte after the return goes with it.
size_t SkipComments(const char* text, size_t size, size_t at) {
  while (at < size && text[at] == ';') {
    ++at;
    while (at < size && text[at] != '\r') at += SjisIsSingleByte(static_cast<unsigned char>(text[at])) ? 1 : 2;
    // Steps over the CR and the byte after it; this can pass size, which the return clamps.
    at += 2;
  }
  return at < size ? at : size;
}

}  // namespace

int ParseTextTable(TextTable& table, const char* text, size_t size) {
  Clear(table);
  // Bytes after the first 0 are ignored.
  size = strnlen(text, size);  // the text ends at its first 0 byte
  // Output never outgrows the input, plus the final terminator.
  std::unique_ptr<char[]> work(new (std::nothrow) char[size + 1]);
  if (!work) {
    ErrorFlags |= kErrorOutOfMemory;
    return -1;
  }
  size_t out = 0;
  // Entries are CRs plus one: "a\r\nb" gives 2, an empty text gives one empty entry, and a
  // trailing CR LF adds a final empty entry.
  int32_t count = 1;
  size_t at = SkipComments(text, size, 0);
  while (at < size) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == '\r') {
      ++count;
      work[out++] = 0;
      // Two-byte characters are copied as pairs, so a second byte equal to CR or "\" is never
      // taken as syntax.
      at = SkipComments(text, size, at + 2 < size ? at + 2 : size);
    } else if (c == '\\' && at + 1 < size && text[at + 1] == 'n') {
      work[out++] = '\n';
      at += 2;
    } else if (SjisIsSingleByte(c) || at + 1 >= size) {
      work[out++] = static_cast<char>(c);
      ++at;
    } else {
      work[out++] = static_cast<char>(c);
      work[out++] = text[at + 1];
      at += 2;
    }
  }
  // This 0 ends the last entry; out is at most size + 1, the work buffer's length.
  work[out++] = 0;

  std::unique_ptr<char[]> storage(new (std::nothrow) char[out]);
  std::unique_ptr<const char*[]> entries(new (std::nothrow) const char*[count]);
  if (!storage || !entries) {
    ErrorFlags |= kErrorOutOfMemory;
    return -1;
  }
  std::memcpy(storage.get(), work.get(), out);
  const char* p = storage.get();
  // The work buffer holds exactly count zeros (one per CR plus this final one), so every strlen
  // stays inside storage.
  for (int32_t i = 0; i < count; ++i) {
    entries[i] = p;
    p += std::strlen(p) + 1;
  }
  table.storage = std::move(storage);
  table.entries = std::move(entries);
  table.size = static_cast<int32_t>(out);
  table.count = count;
  return 0;
}

int LoadTextTable(TextTable& table, const char* path, const char* archiveName) {
  Clear(table);
  ByteBuffer file;
  if (LoadArchiveFile(path, &file, archiveName, 1) != 0) return -1;
  return ParseTextTable(table, file.Text(), file.size);
}

const char* GetText(const TextTable& table, int i) {
  // Also covers an empty or failed table, whose count is 0.
  if (i < 0 || i >= table.count) return " ";
  return table.entries[i];
}

void LoadLanguage(int language) {
  if (language == 1) {
    LoadTextTable(GameText, "DATA3\\jp.txt", "DATA3.LE7");
    LoadTextTable(HeroProfileText, "DATA3\\hero_data.txt", "DATA3.LE7");
  } else {
    LoadTextTable(GameText, "DATA3\\eng.txt", "DATA3.LE7");
  }
}

int CheckDataVersion() {
  ByteBuffer file;
  if (LoadArchiveFile("DATA\\ver.txt", &file, "DATA.LE7", 1) != 0) return 255;
  int major = 0;
  int minor = 0;
  // A file without two leading integers counts as a mismatch, not as unreadable.
  if (std::sscanf(file.Text(), "%d %d", &major, &minor) != 2) return 1;
  return major == kDataVersionMajor && minor == kDataVersionMinor ? 0 : 1;
}
