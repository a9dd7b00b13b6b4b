#include "text/text_layout.h"

#include <algorithm>

namespace {

// Markup at text: the digit 0..9, -1 for "$-", or -2 when it is not markup.
int MarkupAt(const char* text) {
  if (text[0] != '$') return -2;
  if (text[1] == '-') return -1;
  if (text[1] >= '0' && text[1] <= '9') return text[1] - '0';
  return -2;
}

void ApplyMarkup(TextFont& font, int markup) {
  font.colourIndex = static_cast<int16_t>(markup);
  if (markup < 0)
    SetFontPalette(font, font.defaultPalettes);
  else if (font.tintBase)
    SetFontPalette(font, FontTint(font, markup));
}

const Surface kMeasureOnly{nullptr, 0, 0, 0, 0, 0};

int LineStart(TextFont& font, int x, const char* text, int alignment) {
  if (alignment == kAlignCentre) return x - MeasureLine(font, text) / 2;
  if (alignment == kAlignRight) return x - MeasureLine(font, text);
  return x;
}

// "、" (0x81 0x41) and "。" (0x81 0x42) may hang past the wrapping width.
bool IsHangingPunctuation(const char* text) {
  const auto a = static_cast<unsigned char>(text[0]);
  const auto b = static_cast<unsigned char>(text[1]);
  return a == 0x81 && (b == 0x41 || b == 0x42);
}

}  // namespace

int MeasureLine(TextFont& font, const char* text) {
  if (!text) return 0;
  int width = 0;
  const char* p = text;
  while (*p && *p != '\n') {
    if (MarkupAt(p) != -2) {
      p += 2;
      continue;
    }
    p += 1 + DrawGlyph(font, kMeasureOnly, kMeasureOnly, 0, 0, p);
    width += font.lastAdvance;
  }
  font.scanEnd = *p == '\n' ? p + 1 : p;
  return width;
}

int MeasureBlock(TextFont& font, const char* text, int* lines) {
  int widest = 0;
  int count = 0;
  const char* p = text ? text : "";
  while (*p) {
    widest = std::max(widest, MeasureLine(font, p));
    ++count;
    p = font.scanEnd;
  }
  if (lines) *lines = count;
  return widest;
}

int DrawText(TextFont& font, const Surface& dst, const Surface& clip, int x, int y, const char* text,
             int alignment, int pitch, int ignoreMarkup) {
  if (!text) return x;
  if (pitch == 0) pitch = font.lineHeight;
  int pen = LineStart(font, x, text, alignment);
  const char* p = text;
  while (*p) {
    if (*p == '\n') {
      ++p;
      if (!*p) break;
      y += pitch;
      pen = LineStart(font, x, p, alignment);
      continue;
    }
    const int markup = MarkupAt(p);
    if (markup != -2) {
      if (!ignoreMarkup) ApplyMarkup(font, markup);
      p += 2;
      continue;
    }
    p += 1 + DrawGlyph(font, dst, clip, pen, y, p);
    pen += font.lastAdvance;
  }
  return pen;
}

int DrawTextWrapped(TextFont& font, const Surface& dst, const Surface& clip, int x, int y, int maxWidth,
                    const char* text, int pitch) {
  if (!text) return y;
  if (pitch == 0) pitch = font.lineHeight;
  const int limit = x + maxWidth;
  int pen = x;
  const char* p = text;
  while (*p) {
    if (*p == '\n') {
      ++p;
      y += pitch;
      pen = x;
      continue;
    }
    const int markup = MarkupAt(p);
    if (markup != -2) {
      ApplyMarkup(font, markup);
      p += 2;
      continue;
    }
    const int length = 1 + DrawGlyph(font, kMeasureOnly, kMeasureOnly, 0, 0, p);
    // A character wider than the whole width still goes on a line of its
    // own, so the text always moves on.
    if (pen + font.lastAdvance < limit || pen == x) {
      DrawGlyph(font, dst, clip, pen, y, p);
      pen += font.lastAdvance;
      p += length;
      continue;
    }
    if (IsHangingPunctuation(p)) {
      DrawGlyph(font, dst, clip, pen, y, p);
      p += length;
    }
    y += pitch;
    pen = x;
  }
  return y + pitch;
}

void DrawTextShadowed(const Surface& dst, int x, int y, int colourIndex, const char* text, int alignment, int pitch,
                      int fontNumber) {
  TextFont& font = TextFonts[fontNumber == 1 ? 1 : 0];
  if (font.tintBase) {
    SetFontPalette(font, FontTint(font, kFontTintCount - 1));
    DrawText(font, dst, dst, x, y + 1, text, alignment, pitch, 1);
  }
  SetFontPalette(font, colourIndex >= 0 ? FontTint(font, colourIndex) : font.defaultPalettes);
  DrawText(font, dst, dst, x, y, text, alignment, pitch, 0);
  if (colourIndex >= 0) SetFontPalette(font, font.defaultPalettes);
}
