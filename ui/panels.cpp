/*
 * Draws the shared pieces the screens build on: framed translucent panels made of a fill blend, a
 * dither, three frame rings, an outline, a drop shadow and four corner cells from MessageBoxSheet;
 * paper-tiled panels; banners, captions and darkened surroundings. Text goes through DrawWord and
 * MeasureWord, which take the GameText entry when the language is Japanese and the letter sprites
 * otherwise. Panels that draw text reset the font's colour first. No function keeps state between
 * calls, and the language is read from Options on every call.
 */
#include "ui/panels.h"

#include <algorithm>
#include <cstdio>

#include "render/area.h"
#include "render/cell_draw.h"
#include "render/colour.h"
#include "render/colour_tables.h"
#include "resources/options.h"
#include "resources/resource_loading.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "text/alpha_text.h"
#include "text/built_in_words.h"
#include "text/text_layout.h"
#include "text/text_table.h"

namespace {
constexpr Pixel kPanelInnerEdge = 0x0440;
constexpr Pixel kFittedPanelFill = 0x1041;

// Remaps the rectangle in place, with the surface as both source and destination, through
// darkening table k.
void Darken(const Surface& s, int x, int y, int w, int h, int k) { RemapRect(s, s, x, y, w, h, DarkenTable(k)); }

// Both helpers give 0 when GetV12Cell fails, and callers use that to skip drawing.
int CellWidth(const CV12& sheet, int index) {
  V12Cell cell{};
  return GetV12Cell(sheet, index, cell) == 0 ? cell.width : 0;
}
int CellHeight(const CV12& sheet, int index) {
  V12Cell cell{};
  return GetV12Cell(sheet, index, cell) == 0 ? cell.height : 0;
}
// The part of the rectangle inside the surface, as a clip.
Surface ClipTo(const Surface& surface, int x, int y, int w, int h) {
  // r is cut against the surface's own rectangle. The returned copy keeps the surface's other
  // fields, and only its window changes.
  Rect r{x, y, w, h};
  ClipRect(RectOf(surface), r, 0);
  Surface clip = surface;
  clip.x = r.x, clip.y = r.y, clip.width = r.width, clip.height = r.height;
  return clip;
}
}  // namespace

// Without this, text would keep whatever palette and colour index earlier text left on the shared
// font.
void ResetTextColour(TextFont& font) {
  SetFontPalette(font, font.defaultPalettes);
  font.colourIndex = -1;
}

void DrawDropShadow(const Surface& surface, int x, int y, int w, int h, int d) {
  // The shadow is drawn whole or not at all. For example, on a 960-wide surface with x 860, w 100
  // and d 4: 860 + 100 + 3 = 963 > 960, so it is skipped.
  if (x + w + d - 1 > surface.width || y + h + d - 1 > surface.height) return;
  // Two bodies d-1 pixels thick, shifted down and right by d, use table 4. The outermost one-pixel
  // lines use table 5.
  Darken(surface, x + w, y + d, d - 1, h - d, 4);
  Darken(surface, x + d, y + h, w - 1, d - 1, 4);
  Darken(surface, x + w + d - 1, y + d, 1, h - 1, 5);
  Darken(surface, x + d, y + h + d - 1, w, 1, 5);
}

void DrawFramedPanel(const Surface& surface, int x, int y, int w, int h, Pixel frameColour,
                     Pixel fillColour, bool clip) {
  // Only the origin is checked, so without clip a panel that starts on the screen can run past its
  // right or bottom edge.
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  if (clip) {
    // For example, x 900 and w 244 give w 60.
    w = std::min(w, kScreenWidth - x);
    h = std::min(h, kScreenHeight - y);
  }
  const Surface& s = surface;
  // The layers are a fill blend at 0.8, a fixed-colour dither, two outer rings in frameColour, and
  // a third ring in the inner-edge colour at 0.4.
  BlendRect(s, s, x, y, w, h, red8(fillColour), green8(fillColour), blue8(fillColour), 0.8f);
  DitherBlendRect(s, s, x, y, w, h, 24, 8, 16, 0.1f);
  BlendFrameRect(s, s, x, y, w, h, red8(frameColour), green8(frameColour), blue8(frameColour), 0.8f);
  BlendFrameRect(s, s, x + 1, y + 1, w - 2, h - 2, red8(frameColour), green8(frameColour), blue8(frameColour), 0.8f);
  BlendFrameRect(s, s, x + 2, y + 2, w - 4, h - 4, red8(kPanelInnerEdge), green8(kPanelInnerEdge),
                 blue8(kPanelInnerEdge), 0.4f);
  DrawFrameRectVisible(s, s, x - 1, y - 1, w + 2, h + 2, kPanelInnerEdge);
  DrawDropShadow(s, x, y, w, h, 4);
  // Corner cells 7 to 10 go top-left, top-right, bottom-left, bottom-right, each placed 2 pixels
  // outside the panel's top-left and 14 or 13 pixels in from its right or bottom.
  DrawCell(MessageBoxSheet, s, s, x - 2, y - 2, 7);
  DrawCell(MessageBoxSheet, s, s, x + w - 14, y - 2, 8);
  DrawCell(MessageBoxSheet, s, s, x - 2, y + h - 13, 9);
  DrawCell(MessageBoxSheet, s, s, x + w - 14, y + h - 13, 10);
}

void DrawTextPanel(const Surface& surface, int dx, int dy, int w, int h, const char* text, int font,
                   Pixel frameColour, Pixel fillColour) {
  // This centres the panel and then offsets it. For example, w 300 on the 960 screen gives x = 330
  // + dx.
  const int x = (kScreenWidth - w) / 2 + dx, y = (kScreenHeight - h) / 2 + dy;
  DrawFramedPanel(surface, x, y, w, h, frameColour, fillColour, true);
  TextFont& f = TextFonts[font & 1];
  ResetTextColour(f);
  DrawText(f, surface, surface, x + w / 2, y + 7, text, kAlignCentre, 21, 0);
}

void DrawForcePanel(const Surface& surface, int y, int labelEntry, const char* label, int value, Pixel frameColour) {
  constexpr int kRight = 930, kPadding = 14, kGap = 12, kStyle = 14, kMinDigits = 5;
  char digits[16];
  // count is the number of characters printed, including any minus sign.
  const int count = std::snprintf(digits, sizeof digits, "%d", value);
  // At least five digits' width is reserved, so a short value doesn't shrink the panel.
  const int numberWidth = std::max(count, kMinDigits) * DigitAdvance(kStyle);
  // For example, a label 100 wide with a number area 100 wide gives 14 + 100 + 12 + 100 + 14 =
  // 240, which is raised to the 244 minimum.
  const int width = std::max(244, kPadding + MeasureWord(labelEntry, label, 5) + kGap + numberWidth + kPadding);
  // The right edge stays fixed at 930, so a wider panel grows to the left.
  const int x = kRight - width;
  DrawFramedPanel(surface, x, y, width, 42, frameColour, 0x1041, true);
  DrawWord(surface, x + kPadding, y + 10, labelEntry, label, 5, kAlignLeft);
  DrawNumber(surface, surface, kRight - 13, y + 10, value, kStyle, kAlignRight, 0, 0, 1.0f);
}

void DrawFittedTextPanel(const Surface& surface, int dx, int dy, const char* text, int font,
                         Pixel frameColour) {
  int lines = 0;
  const int widest = MeasureBlock(TextFonts[font & 1], text, &lines);
  // Each line takes 21 pixels plus 10 of margin, so three lines make a panel 73 high. The width
  // adds 28 to the widest line.
  DrawTextPanel(surface, dx, dy, widest + 28, 21 * lines + 10, text, font, frameColour, kFittedPanelFill);
}

void DrawTiledPanel(const Surface& surface, int x, int y, int w, int h) {
  // Only y is raised. h is kept, so a panel that starts above the screen moves down rather than
  // shrinking.
  y = std::max(y, 0);
  // Tiles are drawn through this clip, so partial tiles at the right and bottom edges are cut off.
  const Surface inside = ClipTo(surface, x, y, w, h);
  const int tileW = CellWidth(MessageBoxSheet, 14), tileH = CellHeight(MessageBoxSheet, 14);
  if (tileW > 0 && tileH > 0)
    for (int ty = y; ty < y + h; ty += tileH)
      for (int tx = x; tx < x + w; tx += tileW) DrawCell(MessageBoxSheet, surface, inside, tx, ty, 14);
  const int edgeW = CellWidth(MessageBoxSheet, 15), edgeH = CellHeight(MessageBoxSheet, 15);
  // A border cell goes down each side, with the right one placed to end at x + w.
  if (edgeH > 0)
    for (int ty = y; ty < y + h; ty += edgeH) {
      DrawCell(MessageBoxSheet, surface, inside, x, ty, 15);
      DrawCell(MessageBoxSheet, surface, inside, x + w - edgeW, ty, 15);
    }
  // The bottom row is darkened, and the top row is tinted with a light blend.
  Darken(surface, x, y + h - 1, w, 1, 3);
  BlendRect(surface, surface, x, y, w, 1, 176, 144, 200, 0.28f);
  // A 3-pixel shadow like DrawDropShadow's, drawn only when it fits on the surface.
  if (surface.width >= x + w + 2 && surface.height >= y + h + 2) {
    Darken(surface, x + w, y + 3, 2, h - 3, 4);
    Darken(surface, x + 3, y + h, w - 1, 2, 4);
    Darken(surface, x + w + 2, y + 3, 1, h - 1, 5);
    Darken(surface, x + 3, y + h + 2, w, 1, 5);
  }
}

namespace {
// The table's word for entry, or null where the letter sprites draw English.
const char* JapaneseWord(int entry) {
  // Entry 0 and entries outside the table fall back to the English sprites even in Japanese.
  const bool japanese = OptionLanguage(Options.optionFlags) == kLanguageJapanese;
  return japanese && entry > 0 && entry < GameText.count ? GameText.entries[entry] : nullptr;
}
}  // namespace

int MeasureWord(int entry, const char* english, int alphabet, int font) {
  const char* word = JapaneseWord(entry);
  return word ? MeasureLine(TextFonts[font & 1], word) : MeasureAlphaText(english, alphabet);
}

int DrawWord(const Surface& s, int x, int y, int entry, const char* english, int alphabet, int align, int font) {
  return DrawWord(s, s, x, y, entry, english, alphabet, align, font);
}

int DrawWord(const Surface& s, const Surface& clip, int x, int y, int entry, const char* english, int alphabet,
             int align, int font) {
  const char* word = JapaneseWord(entry);
  if (!word) return DrawAlphaText(s, clip, x, y, english, alphabet, align, 0);
  const int width = MeasureLine(TextFonts[font & 1], word);
  // For example, a word 80 wide centred on x 400 starts at 360, and the call returns 440.
  const int left = align == kAlignCentre ? x - width / 2 : align == kAlignRight ? x - width : x;
  // The table text is raised 4 pixels so its top lines up with sprite text drawn at the same y.
  DrawTextShadowed(s, left, y - 4, -1, word, kAlignLeft, 0, font & 1, &clip);
  return align == kAlignRight ? left : left + width;
}

const char* PleaseWaitText() { return GameTextOr(434, GetText(SysText, 0)); }

void DrawBanner(const Surface& surface, const char* text) {
  // The band is darkened twice, first through table 2 and then through a dithered table 6.
  Darken(surface, 0, 220, kScreenWidth, 100, 2);
  DitherRemapRect(surface, surface, 0, 220, kScreenWidth, 100, DarkenTable(6));
  // Rule cells repeat every 73 pixels from x -8, so the first one starts off the left edge.
  for (int x = -8; x < kScreenWidth; x += 73) {
    DrawCell(MessageBoxSheet, surface, surface, x, 218, 11);
    DrawCell(MessageBoxSheet, surface, surface, x, 312, 11);
  }
  int lines = 0;
  TextFont& font = TextFonts[0];
  MeasureBlock(font, text, &lines);
  ResetTextColour(font);
  // The block is centred on row 268, moving up 8 per line. For example, three lines start at 244.
  DrawText(font, surface, surface, kScreenWidth / 2, 268 - 8 * lines, text, kAlignCentre, 19, 0);
}

void DrawCaption(int centreX, int y, const char* text) {
  TextFont& font = TextFonts[0];
  int lines = 0;
  // Eight pixels of padding are added, and the left edge is clamped. For example, centreX 20 with
  // width 100 gives left 0.
  const int width = MeasureBlock(font, text, &lines) + 8;
  int left = centreX - width / 2;
  if (left < 0) left = 0;
  if (left + width > kScreenWidth) left = kScreenWidth - width;
  Darken(FrameSurface, left, y, width, 21, 2);
  ResetTextColour(font);
  DrawText(font, FrameSurface, FrameSurface, left + width / 2, y + 2, text, kAlignCentre, 0, 0);
}

void DarkenOutside(const Surface& surface, const Rect& keep, int k) {
  // Four strips cover the whole screen except keep: the full width above, the left and right sides
  // beside it, and the full width below.
  const int right = keep.x + keep.width, bottom = keep.y + keep.height;
  Darken(surface, 0, 0, kScreenWidth, keep.y, k);
  Darken(surface, 0, keep.y, keep.x, keep.height, k);
  Darken(surface, right, keep.y, kScreenWidth - right, keep.height, k);
  Darken(surface, 0, bottom, kScreenWidth, kScreenHeight - bottom, k);
}

void DimDungeonView(const Surface& surface) {
  // Rows 60 and below are softened, then darkened by DarkenOutside and again through table 5. The
  // status rectangle stays undarkened, and the rest of the top strip gets only table 4.
  SoftenRect(surface, 0, 60, kScreenWidth, 480);
  DarkenOutside(surface, Rect{159, 3, 241, 53}, 4);
  Darken(surface, 0, 60, kScreenWidth, 480, 5);
}
