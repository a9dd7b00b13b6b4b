/*
 * Expands "%d" and "%s" into a fixed buffer. The loop copies plain format characters whole, using
 * their Shift-JIS length. Each specifier takes the next TextArg and writes it through Append,
 * which uses SjisFitLength to cut a value without splitting a two-byte character.
 */
#include "text/format_text.h"

#include <cstring>

#include "platform/kit.h"
#include "platform/sjis.h"

namespace {

// Appends as much of text as fits before end (keeping pairs whole).
char* Append(char* out, const char* end, const char* text) {
  const int n = SjisFitLength(text, static_cast<int>(end - out));
  std::memcpy(out, text, static_cast<size_t>(n));
  return out + n;
}

}  // namespace

char* FormatTextArgs(char* dest, size_t destSize, const char* format, std::initializer_list<TextArg> values) {
  if (destSize == 0) return dest;
  char* out = dest;
  // The last byte is kept for the 0, so out never passes end and the final store stays inside
  // destSize; destSize 4 leaves three bytes of text.
  const char* end = dest + destSize - 1;  // room for the terminator
  const TextArg* next = values.begin();
  const char* p = format ? format : "";
  while (*p && out < end) {
    if (*p == '%') {
      const char kind = p[1];
      // A "%" as the last format byte ends the output; stepping by two would pass the terminator.
      if (kind == 0) break;
      p += 2;
      if ((kind != 'd' && kind != 's') || next == values.end()) continue;
      const TextArg& value = *next++;
      if (value.text) {
        out = Append(out, end, value.text);
      } else {
        char number[16];
        out = Append(out, end, KitIntToText(value.number, number, 10));
      }
      continue;
    }
    const int length = SjisCharLength(p);
    // A two-byte character with room for only one byte stops the output instead of being split.
    if (out + length > end) break;
    std::memcpy(out, p, static_cast<size_t>(length));
    out += length;
    p += length;
  }
  *out = 0;
  return out;
}
