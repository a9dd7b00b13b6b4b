/*
 * Builds the table of characters the fonts can draw, keyed by font code. It walks every one- and
 * two-byte code page 932 code and keeps those that SjisToUtf8 turns into exactly one Unicode
 * character, which DecodeUtf8 reads back. The table is built on the first call and shared after
 * that.
 */
#include "tools/databuild/sjis_codes.h"

#include <string>

#include "platform/sjis.h"

std::pair<char32_t, int> DecodeUtf8(std::string_view text) {
  if (text.empty()) return {0, 0};
  const auto b0 = static_cast<unsigned char>(text[0]);
  // The lead byte gives the length: 0xxxxxxx is one byte, 110xxxxx two, 1110xxxx three and
  // 11110xxx four. Any other lead byte, such as a stray continuation byte, gives 0.
  int length = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (length == 0 || static_cast<int>(text.size()) < length) return {0, 0};
  // 0x7F >> length keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three and
  // 0x07 for four. Example: C3 A9 gives 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t c = length == 1 ? b0 : b0 & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (b & 0x3F);
  }
  return {c, length};
}

const std::vector<std::pair<uint16_t, char32_t>>& FontCharacters() {
  static const std::vector<std::pair<uint16_t, char32_t>> characters = [] {
    std::vector<std::pair<uint16_t, char32_t>> list;
    for (int b = 33; b <= 126; ++b) list.emplace_back(static_cast<uint16_t>(b), static_cast<char32_t>(b));
    for (int b = 0xA1; b <= 0xDF; ++b)
      list.emplace_back(static_cast<uint16_t>(b), static_cast<char32_t>(0xFF61 + b - 0xA1));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!SjisIsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        std::string utf8;
        if (!SjisToUtf8(std::string_view(bytes, 2), utf8)) continue;
        const auto [c, length] = DecodeUtf8(utf8);
        // Drops conversions that give more than one character or bytes DecodeUtf8 does not accept.
        if (length == 0 || length != static_cast<int>(utf8.size())) continue;
        if (c >= 0xE000 && c <= 0xF8FF) continue;  // user-defined area: no glyph to draw
        // The lead byte goes in the low 8 bits and the trail byte in the high 8, so lead 0x82 and
        // trail 0xA0 give 0xA082. The list stays in lead-then-trail order, which is not ascending
        // by this number.
        list.emplace_back(static_cast<uint16_t>(lead | (trail << 8)), c);
      }
    }
    return list;
  }();
  return characters;
}
