// The game's own formatter for text-table entries and other messages. Only
// "%d" (signed decimal) and "%s" (text) exist; "%" with any other character
// writes nothing and takes no value. Shift-JIS pairs are copied whole, so a
// second byte is never taken for "%".
#pragma once

#include <cstddef>
#include <initializer_list>

// One value for a format: a number or a 0-terminated text.
struct TextArg {
  TextArg(int v) : number(v) {}
  TextArg(const char* t) : text(t ? t : "") {}
  int number = 0;
  const char* text = nullptr;  // null for a number
};

// Writes the formatted text and its terminating 0 into dest, never more than
// destSize bytes in all (a text cut short keeps two-byte characters whole),
// and returns a pointer to the 0. Values are taken strictly in order; a
// specifier with no value left writes nothing, and a value of the other kind
// is written in its own form.
char* FormatTextArgs(char* dest, size_t destSize, const char* format, std::initializer_list<TextArg> values);

template <class... Values>
char* FormatText(char* dest, size_t destSize, const char* format, const Values&... values) {
  return FormatTextArgs(dest, destSize, format, {TextArg(values)...});
}
