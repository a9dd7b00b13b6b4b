/*
 * Loads the game's fonts from the archive and prepares them for drawing: full fonts get their
 * advance table, their fixed metrics and palettes tinted from the sheet's palette 0, and the
 * alphabets get widths measured from their pixels. LoadFonts opens the archive if needed and loads
 * every sheet, then SetUpTextFont, the tints and MeasureAlphabets run in that order. AlphaWidth
 * reads the table MeasureAlphabets fills, so it returns 0 until the fonts are loaded. DrawGlyph
 * turns a character code into a column and row of the glyph sheet and clips to that glyph's box.
 */
#include "text/font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "render/cell_draw.h"
#include "render/colour.h"
#include "resources/archive.h"
#include "resources/error_report.h"

TextFont TextFonts[2];
CV12HF AlphaFonts[kAlphabetCount];
CV12HF NumberFont;
CV12HF KanaFont;

namespace {

// All zero until MeasureAlphabets runs.
int16_t g_alphaWidths[kAlphabetCount][kAlphabetCells];

constexpr int kDigitAdvance[kNumberStyles] = {9, 8, 11, 9, 8, 9, 6, 10, 10, 9, 11, 11, 12, 26, 12, 8};
// A mark's cell is 52 plus its index here: '!' is 52 and '%' 53.
constexpr char kAlphaPunctuation[] = "!%&'()=[]?/+-.:\xA5";

struct Tint {
  Pixel colour;
  float strength;
};
// Tints for markup digits 0..6; the eighth slot, 7, is the shadow.
constexpr Tint kTints[kFontTintCount - 1] = {{0x5FE0, 0.7f}, {0x7C22, 0.8f}, {0x0362, 0.7f}, {0x0A9F, 0.7f},
                                             {0x50FF, 0.7f}, {0x7D61, 0.7f}, {0x358D, 0.5f}};
constexpr Pixel kShadowColour = 0x1064;

constexpr int kFullWidthSpace = 0x4081;
constexpr int kMiddleDot = 0x4581;

bool IsFontSingleByte(unsigned char c) { return (c >= 33 && c <= 126) || (c >= 161 && c <= 223); }

}  // namespace

int GlyphCodeAt(const char* text, int* code) {
  const auto c = static_cast<unsigned char>(text[0]);
  // A lead byte followed by the terminator is taken as one byte, so the walk never reads past the
  // end.
  if (c == '\n' || c == ' ' || IsFontSingleByte(c) || text[1] == 0) {
    *code = c;
    return 1;
  }
  *code = c | (static_cast<unsigned char>(text[1]) << 8);
  return 2;
}

int DrawGlyph(TextFont& font, const Surface& dst, const Surface& clip, int x, int y, const char* text) {
  int code = 0;
  const int extra = GlyphCodeAt(text, &code) - 1;
  font.lastAdvance = code == '\n' ? 0 : font.advance[code];
  // lastAdvance is set even when nothing is drawn, so measuring (null pixels) still gets each
  // advance.
  if (code == '\n' || code == ' ' || code == kFullWidthSpace || !dst.pixels) return extra;

  // Only the glyph's own box may be touched, so neighbouring glyphs of the
  // sheet never leak in.
  Rect box{x, y, font.cellWidth, font.cellHeight};
  ClipRect(RectOf(clip), box, 0);
  if (box.width <= 0 || box.height <= 0) return extra;
  const Surface boxClip{nullptr, box.x, box.y, box.width, box.height, 0};
  // With 1500 glyphs per column, code 0x4081 (16513) is column 11, row 13.
  const int column = code / font.glyphsPerColumn;
  const int row = code % font.glyphsPerColumn;
  // A one-cell sheet is a single image shifted left by the column and up by the row; otherwise
  // each cell is one row strip, shifted only sideways.
  if (font.sheet.cellCount() == 1)
    DrawCell(font.sheet, dst, boxClip, x - font.cellWidth * column, y - font.cellHeight * row, 0);
  else
    DrawCell(font.sheet, dst, boxClip, x - font.cellWidth * column, y, row);
  return extra;
}

void SetFontPalette(TextFont& font, const Pixel* palette) {
  // Skips null, a sheet without a full palette, and copying the palette onto itself.
  if (!palette || font.sheet.palettes555.size() < 256 || palette == font.sheet.palettes555.data()) return;
  std::memcpy(font.sheet.palettes555.data(), palette, 256 * sizeof(Pixel));
}

const Pixel* FontTint(const TextFont& font, int d) {
  // The markup has ten digits but only eight tints: 8 and 9 keep the default.
  if (!font.tintBase || d < 0 || d >= kFontTintCount) return font.defaultPalettes;
  return font.tintBase + d * 256;
}

void BuildFontTints(TextFont& font) {
  for (int d = 0; d < kFontTintCount - 1; ++d) {
    Pixel* tint = font.tints + d * 256;
    std::memcpy(tint, font.loadedPalette, sizeof font.loadedPalette);
    TintPalette(tint, kTints[d].colour, kTints[d].strength);
  }
  // All 256 entries are the shadow colour, so every glyph pixel draws flat.
  std::fill_n(font.tints + (kFontTintCount - 1) * 256, 256, kShadowColour);
  font.tintBase = font.tints;
}

void BuildTextFontTints() {
  for (TextFont& font : TextFonts) BuildFontTints(font);
}

int SetUpTextFont(TextFont& font, const uint8_t* pff, size_t pffSize) {
  // A short file is rejected before any field changes.
  if (pffSize < kPffSize) return -1;
  std::memcpy(font.advance, pff, kPffSize);
  font.cellWidth = 20;
  font.cellHeight = 20;
  font.glyphsPerColumn = 1500;
  font.spaceWidth = 8;
  font.lineHeight = 18;
  font.lastAdvance = 0;
  font.colourIndex = -1;
  font.scanEnd = nullptr;
  std::fill(std::begin(font.loadedPalette), std::end(font.loadedPalette), Pixel{0});
  // Without a full sheet palette, the loaded palette stays all zero.
  if (font.sheet.palettes555.size() >= 256)
    std::memcpy(font.loadedPalette, font.sheet.palettes555.data(), sizeof font.loadedPalette);
  font.defaultPalettes = font.loadedPalette;
  // With spaceWidth 8, a space advances 8, a full-width space 16 and the middle dot 8, whatever
  // the file says.
  font.advance[0x20] = static_cast<uint8_t>(font.spaceWidth);  // the space
  font.advance[kFullWidthSpace] = static_cast<uint8_t>(2 * font.spaceWidth);
  font.advance[kMiddleDot] = static_cast<uint8_t>(font.spaceWidth);
  // Tints built before a reload follow the new sheet's colours.
  if (font.tintBase) BuildFontTints(font);
  return 0;
}

void MeasureAlphabets() {
  for (int a = 0; a < kAlphabetCount; ++a) {
    // Alphabets 3, 6 and 7 get 2 extra pixels per cell.
    const int extra = (a == 3 || a == 6 || a == 7) ? 2 : 0;
    // Ink is looked for on a canvas the size of cell 0; anything outside it
    // is not counted.
    V12Cell first{};
    const bool hasFirst = GetV12Cell(AlphaFonts[a], 0, first) == 0;
    const int canvasWidth = hasFirst ? first.width : 0;
    const int canvasHeight = hasFirst ? first.height : 0;
    for (int c = 0; c < kAlphabetCells; ++c) {
      int rightmost = -1;
      V12Cell cell{};
      if (GetV12Cell(AlphaFonts[a], c, cell) == 0) {
        ForEachV12Run(cell, [&](int row, int column, const uint8_t* indexes, int length) {
          if (cell.topBlank + row >= canvasHeight) return;
          // Scans each run from its right end for the first index other than 255, clamped to the
          // canvas width.
          for (int k = std::min(length, canvasWidth - column) - 1; k >= 0; --k) {
            if (indexes[k] != 255) {
              rightmost = std::max(rightmost, column + k);
              break;
            }
          }
        });
      }
      // The width is the rightmost ink column plus the extra, so ink up to column 9 gives 9; an
      // empty cell gives -1 plus the extra.
      g_alphaWidths[a][c] = static_cast<int16_t>(rightmost + extra);
    }
  }
  for (int16_t& width : g_alphaWidths[2]) ++width;
  g_alphaWidths[4][AlphaCell('.')] += 2;
}

int AlphaWidth(int alphabet, int cell) {
  if (alphabet < 0 || alphabet >= kAlphabetCount || cell < 0 || cell >= kAlphabetCells) return 0;
  return g_alphaWidths[alphabet][cell];
}

int AlphaCell(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return 26 + c - 'a';
  // A zero byte would match the string's terminator in strchr.
  if (c == 0) return -1;
  const char* at = std::strchr(kAlphaPunctuation, static_cast<char>(c));
  return at ? 52 + static_cast<int>(at - kAlphaPunctuation) : -1;
}

int DigitAdvance(int style) { return style >= 0 && style < kNumberStyles ? kDigitAdvance[style] : 0; }

namespace {

// Reads `path` from the open archive; a missing entry is reported.
int ReadFontFile(const char* path, ByteBuffer* file) {
  const ArchiveLookup found = FindArchiveEntry(path, file);
  // Only a missing entry is reported; any other failed lookup returns -1 silently.
  if (found == ArchiveLookup::kNotFound)
    ReportResourceError(ResourceError::kEntryMissing, path, "%s is not in the archive %s", path, OpenArchiveName());
  return found == ArchiveLookup::kFound ? 0 : -1;
}

int LoadSheet(const char* path, CV12HF& sheet) {
  ByteBuffer file;
  if (ReadFontFile(path, &file) != 0) return -1;
  return LoadV12Bytes(std::vector<uint8_t>(file.data.get(), file.data.get() + file.size), sheet, path);
}

int LoadTextFont(TextFont& font, const char* sheetPath, const char* pffPath) {
  if (LoadSheet(sheetPath, font.sheet) != 0) return -1;
  ByteBuffer pff;
  if (ReadFontFile(pffPath, &pff) != 0) return -1;
  if (SetUpTextFont(font, pff.data.get(), pff.size) != 0) {
    ReportResourceError(ResourceError::kCorrupt, "", "%s: advance file of %zu bytes, %d expected", pffPath, pff.size,
                        kPffSize);
    return -1;
  }
  return 0;
}

}  // namespace

int LoadFontsFromOpenArchive() {
  for (int a = 0; a < kAlphabetCount; ++a) {
    char path[32];
    std::snprintf(path, sizeof path, "DATA\\font_alf%02d.v12", a);
    if (LoadSheet(path, AlphaFonts[a]) != 0) return -1;
  }
  if (LoadSheet("DATA\\font_num.v12", NumberFont) != 0 || LoadSheet("DATA\\font_kana.v12", KanaFont) != 0 ||
      LoadTextFont(TextFonts[0], "DATA\\FONT_TAKE3.V12", "DATA\\pf_TAKE3.pff") != 0 ||
      LoadTextFont(TextFonts[1], "DATA\\FONT_TAKE4.V12", "DATA\\pf_TAKE4.pff") != 0)
    return -1;
  // The markup colours are ready as soon as the fonts are.
  BuildTextFontTints();
  MeasureAlphabets();
  return 0;
}

int LoadFonts() {
  // One archive open for all thirteen files instead of one per file.
  const bool opened = std::strcmp(OpenArchiveName(), "DATA.LE7") != 0;
  if (opened && OpenArchive("DATA.LE7", 0) != 0) return -1;
  const int result = LoadFontsFromOpenArchive();
  if (opened) CloseArchive();
  return result;
}
