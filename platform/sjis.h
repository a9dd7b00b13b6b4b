// Shift-JIS (code page 932) helpers: the byte classes every text walk in the
// game uses, and conversion to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

// The bytes that stand alone as one character: tab, line feed, carriage
// return, 0x20-0x7E and the half-width katakana 0xA1-0xDF. The game's walks
// take every other non-zero byte as the first of a two-byte character.
constexpr bool SjisIsSingleByte(unsigned char c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF);
}

// A proper code page 932 lead byte (0x81-0x9F, 0xE0-0xFC). Used where text is
// checked rather than walked (name entry, the data builder).
constexpr bool SjisIsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Bytes of the character at text: 0 at the terminating 0, 1 for a single-byte
// character, 2 for any other byte unless its partner is the terminator (then
// 1, so a walk never steps past the end).
constexpr int SjisCharLength(const char* text) {
  const auto c = static_cast<unsigned char>(text[0]);
  if (c == 0) return 0;
  if (SjisIsSingleByte(c) || text[1] == 0) return 1;
  return 2;
}

// The character after the one at text (text itself at the terminator).
constexpr const char* SjisNext(const char* text) { return text + SjisCharLength(text); }
constexpr char* SjisNext(char* text) { return text + SjisCharLength(text); }

// Length of the longest start of text that is at most maxBytes long and does
// not cut a two-byte character in half.
int SjisFitLength(const char* text, int maxBytes);

// Conversions through iconv (CP932). They return false, leaving out empty,
// on a byte sequence that is not valid in the source or has no equivalent in
// the target encoding.
bool SjisToUtf8(std::string_view sjis, std::string& out);
bool Utf8ToSjis(std::string_view utf8, std::string& out);

// Fixed-buffer forms for the game's own buffers: write a 0-terminated result
// and return its length, or -1 (out becomes "") when the text is invalid or
// the result with its 0 does not fit outSize bytes.
int SjisToUtf8(const char* sjis, char* out, int outSize);
int Utf8ToSjis(const char* utf8, char* out, int outSize);
