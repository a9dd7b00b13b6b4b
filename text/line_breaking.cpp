#include "text/line_breaking.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Shift-JIS codes, written lead byte first.
constexpr uint16_t kNoStartWide[] = {
    0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x8146, 0x8147, 0x8148, 0x8149,  // 、。，．・：；？！
    0x814A, 0x814B, 0x8152, 0x8153, 0x8154, 0x8155, 0x8158, 0x815B,          // ゛゜ヽヾゝゞ々ー
    0x8163, 0x8164, 0x8166, 0x8168, 0x816A, 0x816C, 0x816E, 0x8170,          // …‥’”）〕］｝
    0x8172, 0x8174, 0x8176, 0x8178, 0x817A, 0x8193,                          // 〉》」』】％
    0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7,  // ぁぃぅぇぉ
    0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC,  // っゃゅょゎ
    0x8340, 0x8342, 0x8344, 0x8346, 0x8348,  // ァィゥェォ
    0x8362, 0x8383, 0x8385, 0x8387, 0x838E,  // ッャュョヮ
    0x8395, 0x8396,                          // ヵヶ
};
constexpr uint16_t kNoEndWide[] = {
    0x8165, 0x8167, 0x8169, 0x816B, 0x816D, 0x816F, 0x8171, 0x8173, 0x8175, 0x8177, 0x8179,  // ‘“（〔［｛〈《「『【
};
// Single bytes: ASCII closing marks and the space; half-width ｡｣､･ｧ..ｯｰ.
bool NoStartNarrow(unsigned char c) {
  switch (c) {
    case ' ': case ')': case ']': case '}': case ',': case '.': case ':': case ';': case '!': case '?':
    case 0xA1: case 0xA3: case 0xA4: case 0xA5:
      return true;
    default:
      return c >= 0xA7 && c <= 0xB0;
  }
}
bool NoEndNarrow(unsigned char c) { return c == '(' || c == '[' || c == '{' || c == 0xA2; }

// The code of the character at text, lead byte first, and its length.
int CodeAt(const char* text, int* length) {
  int code = 0;
  *length = GlyphCodeAt(text, &code);
  return *length == 2 ? (code & 0xFF) << 8 | code >> 8 : code;
}

bool Holds(const uint16_t* begin, const uint16_t* end, int code) { return std::find(begin, end, code) != end; }

// Markup codes ("$0".."$9", "$-") draw nothing and take no width.
bool IsMarkup(const char* text) {
  return text[0] == '$' && (text[1] == '-' || (text[1] >= '0' && text[1] <= '9'));
}
const char* SkipMarkup(const char* text) {
  while (IsMarkup(text)) text += 2;
  return text;
}

// English words and numbers: runs of printable ASCII stay together.
bool IsWordCharacter(const char* text) { return *text > ' ' && *text <= '~'; }

bool MayHang(const char* text) {
  const auto a = static_cast<unsigned char>(text[0]);
  const auto b = static_cast<unsigned char>(text[1]);
  return a == ' ' || (a == 0x81 && (b == 0x41 || b == 0x42));  // 、 and 。
}

// Whether a line may end with `before` and the next start with `after`.
bool MayBreakBetween(const char* before, const char* after, bool keepWords) {
  if (CannotEndLine(before) || CannotStartLine(after)) return false;
  return !(keepWords && IsWordCharacter(before) && IsWordCharacter(after));
}

}  // namespace

bool CannotStartLine(const char* text) {
  int length = 0;
  const int code = CodeAt(text, &length);
  return length == 1 ? NoStartNarrow(static_cast<unsigned char>(code))
                     : Holds(std::begin(kNoStartWide), std::end(kNoStartWide), code);
}

bool CannotEndLine(const char* text) {
  int length = 0;
  const int code = CodeAt(text, &length);
  return length == 1 ? NoEndNarrow(static_cast<unsigned char>(code))
                     : Holds(std::begin(kNoEndWide), std::end(kNoEndWide), code);
}

WrappedLine WrapLine(TextFont& font, const char* text, int maxWidth) {
  const Surface measureOnly{nullptr, 0, 0, 0, 0, 0};
  int pen = 0;
  const char* previous = nullptr;   // the line's last character so far
  const char* wordBreak = nullptr;  // the last break every rule allows
  const char* anyBreak = nullptr;   // the last one that may split an ASCII run
  const char* p = text;
  for (;;) {
    const char* group = p;  // the character with the markup in front of it
    p = SkipMarkup(p);
    if (!*p) return {p, p};
    if (*p == '\n') return {p, p + 1};
    const int length = 1 + DrawGlyph(font, measureOnly, measureOnly, 0, 0, p);
    if (previous) {
      if (MayBreakBetween(previous, p, true)) wordBreak = group;
      if (MayBreakBetween(previous, p, false)) anyBreak = group;
    }
    if (!previous || pen + font.lastAdvance < maxWidth) {
      pen += font.lastAdvance;
      previous = p;
      p += length;
      continue;
    }
    // The character at p does not fit.
    if (MayHang(p)) {
      const char* after = p + length;
      const char* following = SkipMarkup(after);
      // Markup behind the hanging character stays on its line when nothing
      // follows on the next one.
      if (*following == '\n') return {following, following + 1};
      if (!*following) return {following, following};
      if (!CannotStartLine(following)) return {after, after};
    }
    const char* at = wordBreak ? wordBreak : anyBreak ? anyBreak : group;
    return {at, at};
  }
}
