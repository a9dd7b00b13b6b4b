/*
 * Draws Latin text in the alphabet sheets and numbers in the digit styles, keeping the pen in
 * whole pixels. Measuring and drawing go through one walker, so a centred or right-aligned line is
 * first measured, then drawn from the shifted start with the same spacing. Digits inside alphabet
 * text take the style and vertical offset last set by SetAlphaDigitStyle, which stays in place for
 * later calls. DrawNumber formats the value itself and steps at the style's fixed advance, with no
 * per-glyph widths.
 */
#include "text/alpha_text.h"

#include <cstdio>

#include "platform/kit.h"
#include "render/cell_draw.h"
#include "render/renderer.h"
#include "text/font.h"
#include "text/text_layout.h"

namespace {

// Shared by every later walk until SetAlphaDigitStyle changes it.
int g_digitStyle = 0;
int g_digitOffset = 0;

void DrawSheetCell(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y, int cell, int soft) {
  if (soft)
    DrawCellSoft(sheet, dst, clip, x, y, cell);
  else
    DrawCell(sheet, dst, clip, x, y, cell);
}

// Walks the text as DrawAlphaText lays it out, drawing when dst is given, and
// returns the pen after the last character.
int WalkAlphaText(const char* text, int alphabet, int x, int y, const Surface* dst, const Surface* clip, int soft) {
  // An alphabet out of range draws nothing and leaves the pen at x.
  if (alphabet < 0 || alphabet >= kAlphabetCount) return x;
  int pen = x;
  bool afterDigit = false;
  for (const char* p = text ? text : ""; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    const int cell = AlphaCell(c);
    if (cell >= 0) {
      // A letter or mark straight after a digit gets one extra pixel of space.
      if (afterDigit) pen += 1;
      // Letters (cells below 52) start 2 pixels left of the pen; punctuation does not. The shift
      // stays in the pen, so letters close up by 2 pixels.
      if (cell < 52) pen -= 2;
      if (dst) DrawSheetCell(AlphaFonts[alphabet], *dst, *clip, pen, y - 4, cell, soft);
      pen += AlphaWidth(alphabet, cell);
      afterDigit = false;
    } else if (c == ' ') {
      // A space advances half the measured width of 'j'.
      pen += AlphaWidth(alphabet, AlphaCell('j')) / 2;
      afterDigit = false;
    } else if (c >= '0' && c <= '9') {
      // Cell 12 × style + digit: with style 2, '7' is cell 31.
      if (dst) DrawSheetCell(NumberFont, *dst, *clip, pen, y + g_digitOffset, 12 * g_digitStyle + (c - '0'), soft);
      pen += DigitAdvance(g_digitStyle);
      afterDigit = true;
    } else if (!dst) {
      // Measuring counts an unknown byte as a digit for the next letter's
      // extra pixel; drawing just skips it.
      afterDigit = true;
    }
  }
  return pen;
}

}  // namespace

void SetAlphaDigitStyle(int style, int offset) {
  // An out-of-range style falls back to style 0, while the offset is taken as given.
  g_digitStyle = style >= 0 && style < kNumberStyles ? style : 0;
  g_digitOffset = offset;
}

int MeasureAlphaText(const char* text, int alphabet) {
  return WalkAlphaText(text, alphabet, 0, 0, nullptr, nullptr, 0);
}

int DrawAlphaText(const Surface& dst, const Surface& clip, int x, int y, const char* text, int alphabet,
                  int alignment, int soft) {
  int start = x;
  // Centring subtracts half the measured width, rounded toward zero.
  if (alignment == kAlignCentre) start = x - MeasureAlphaText(text, alphabet) / 2;
  if (alignment == kAlignRight) start = x - MeasureAlphaText(text, alphabet);
  const int pen = WalkAlphaText(text, alphabet, start, y, &dst, &clip, soft);
  return alignment == kAlignRight ? start : pen;
}

int DrawNumber(const Surface& dst, int x, int y, int value, int style, int alignment, int plusSign, int soft,
               float alpha) {
  // Clips to the whole frame surface.
  return DrawNumber(dst, FrameSurface, x, y, value, style, alignment, plusSign, soft, alpha);
}

int DrawNumber(const Surface& dst, const Surface& clip, int x, int y, int value, int style, int alignment,
               int plusSign, int soft, float alpha) {
  // An unknown style draws nothing and returns x.
  if (style < 0 || style >= kNumberStyles) return x;
  char text[16];
  int length = 0;
  if (plusSign == 1 && value >= 0) text[length++] = '+';
  KitIntToText(value, text + length, 10);
  while (text[length]) ++length;

  const int advance = DigitAdvance(style);
  int start = x;
  // Advance 9 and "-12" (length 3) start 13 pixels left of x.
  if (alignment == kAlignCentre) start = x - advance * length / 2;
  if (alignment == kAlignRight) start = x - advance * length;
  int pen = start;
  for (int i = 0; i < length; ++i, pen += advance) {
    const char c = text[i];
    // Each style has 12 cells: digits 0..9, then '+' at 10 and '-' at 11. Style 2's "-5" uses
    // cells 35 and 29.
    const int cell = 12 * style + (c == '+' ? 10 : c == '-' ? 11 : c - '0');
    // The translucent path takes no account of soft.
    if (alpha != 1.0f)
      DrawCellAlpha(NumberFont, dst, clip, pen, y, cell, alpha);
    else
      DrawSheetCell(NumberFont, dst, clip, pen, y, cell, soft);
  }
  return alignment == kAlignRight ? start : pen;
}
