/*
 * Measures and draws text in a TextFont, treating "$" markup as zero-width colour changes. Widths
 * come from DrawGlyph called against an empty Surface; its return plus one is the character's byte
 * length, and the advance is read from font.lastAdvance. MeasureLine also leaves font.scanEnd at
 * the next line, and MeasureBlock walks lines through it. DrawText re-aligns at each line break,
 * DrawTextWrapped takes its line ends from WrapLine, and DrawTextShadowed draws twice with one
 * shared font whose palette it sets.
 */
#include "text/text_layout.h"

#include <algorithm>

#include "text/line_breaking.h"

namespace {

// Markup at text: the digit 0..9, -1 for "$-", or -2 when it is not markup.
int MarkupAt(const char* text) {
  if (text[0] != '$') return -2;
  if (text[1] == '-') return -1;
  if (text[1] >= '0' && text[1] <= '9') return text[1] - '0';
  return -2;
}

void ApplyMarkup(TextFont& font, int markup) {
  // The font keeps the markup value itself, so "$-" stores -1.
  font.colourIndex = static_cast<int16_t>(markup);
  if (markup < 0)
    SetFontPalette(font, font.defaultPalettes);
  else if (font.tintBase)
    SetFontPalette(font, FontTint(font, markup));
}

const Surface kMeasureOnly{nullptr, 0, 0, 0, 0, 0};

int LineStart(TextFont& font, int x, const char* text, int alignment) {
  // Each line is aligned by its own width, because MeasureLine stops at the break: a 40-pixel line
  // centred on x 100 starts at 80.
  if (alignment == kAlignCentre) return x - MeasureLine(font, text) / 2;
  if (alignment == kAlignRight) return x - MeasureLine(font, text);
  return x;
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
  // MeasureBlock reads scanEnd to find the next line, and any later MeasureLine call, including
  // one from LineStart, overwrites it.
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
    // A final "\n" leaves p on the terminator, so "ab\ncd\n" counts 2 lines.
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
      // A trailing line break neither moves y nor resets the pen, so the returned x is the end of
      // the last drawn line.
      if (!*p) break;
      y += pitch;
      pen = LineStart(font, x, p, alignment);
      continue;
    }
    const int markup = MarkupAt(p);
    if (markup != -2) {
      // With ignoreMarkup the two code bytes are still stepped over, so they never draw as glyphs.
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
  const char* p = text;
  for (;;) {
    const WrappedLine line = WrapLine(font, p, maxWidth);
    int pen = x;
    // Markup just before a break point lies at or past line.end, so its colour change is applied
    // with the next line.
    while (p < line.end) {
      const int markup = MarkupAt(p);
      if (markup != -2) {
        ApplyMarkup(font, markup);
        p += 2;
        continue;
      }
      p += 1 + DrawGlyph(font, dst, clip, pen, y, p);
      pen += font.lastAdvance;
    }
    // The end of the text ends the block; a final line break still moves down.
    if (EndsText(line)) break;
    // line.next is past the "\n" for a hard break; for a wrap it equals line.end.
    p = line.next;
    y += pitch;
  }
  return y + pitch;
}

void DrawTextShadowed(const Surface& dst, int x, int y, int colourIndex, const char* text, int alignment, int pitch,
                      int fontNumber, const Surface* clip) {
  // Any fontNumber other than 1 uses font 0.
  TextFont& font = TextFonts[fontNumber == 1 ? 1 : 0];
  const Surface& within = clip ? *clip : dst;
  if (font.tintBase) {
    // The shadow pass runs only for fonts with tints, and it ignores markup so the text's colour
    // codes cannot recolour it.
    SetFontPalette(font, FontTint(font, kFontTintCount - 1));
    DrawText(font, dst, within, x, y + 1, text, alignment, pitch, 1);
  }
  SetFontPalette(font, colourIndex >= 0 ? FontTint(font, colourIndex) : font.defaultPalettes);
  DrawText(font, dst, within, x, y, text, alignment, pitch, 0);
  if (colourIndex >= 0) SetFontPalette(font, font.defaultPalettes);
}
