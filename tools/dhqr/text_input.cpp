/*
 * Helpers for the text commands: typed UTF-8 converted to Shift-JIS with the "\n" escape, fonts
 * loaded from an archive opened only for that, and strict bounded decimal parsing.
 */
#include "tools/dhqr/text_input.h"

#include <cstdlib>

#include "platform/sjis.h"
#include "resources/archive.h"
#include "text/font.h"
#include "tools/dhqr/command.h"

bool TypedTextToSjis(const char* utf8, std::string& sjis) {
  std::string converted;
  if (!Utf8ToSjis(utf8, converted)) return false;
  sjis.clear();
  // Stepping one Shift-JIS character at a time keeps a trail byte equal to '\\' from starting an
  // escape. The ++p together with SjisNext passes over both escape characters.
  for (const char* p = converted.c_str(); *p; p = SjisNext(p)) {
    if (p[0] == '\\' && p[1] == 'n') {
      sjis += '\n';
      ++p;
      continue;
    }
    sjis.append(p, static_cast<size_t>(SjisCharLength(p)));
  }
  return true;
}

int LoadFontsFromArchive(const char* path) {
  if (OpenArchiveAt(path, 0) != 0) return kDhqrExitFailure;
  const int loaded = LoadFontsFromOpenArchive();
  CloseArchive();
  if (loaded != 0) return DhqrFail("%s: the fonts could not be loaded", path);
  return 0;
}

bool ParseBoundedInt(const char* text, int low, int high, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end || v < low || v > high) return false;
  value = static_cast<int>(v);
  return true;
}
