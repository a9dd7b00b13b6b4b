// The two full fonts (TextFont 0 and 1): glyph sheets "DATA\FONT_TAKE3.V12" /
// "DATA\FONT_TAKE4.V12" and advance files "DATA\pf_TAKE3.pff" /
// "DATA\pf_TAKE4.pff", drawn with FreeType from the system fonts. They cover
// ASCII, the half-width katakana and every code page 932 character of the
// JIS X 0208 rows that the fonts have a glyph for.
#include <algorithm>

#include "render/image_encode.h"
#include "tools/databuild/font_faces.h"
#include "tools/databuild/generator.h"
#include "tools/databuild/sjis_codes.h"

namespace {

// The sheet layout the game reads: code g sits in row cell g mod 1500 at
// column g / 1500, in 20 x 20 boxes.
constexpr int kBox = 20;
constexpr int kRows = 1500;
constexpr int kColumns = 44;  // codes up to 0xFCFC
constexpr int kSheetWidth = kBox * kColumns;

// Ramp of palette 0: index 1 + k is grey (k + 1) * 255 / kLevels. Bright ink
// takes the markup tints fully and the faint edge pixels stay dark, so the
// edges read as a soft outline on the dark panels.
constexpr int kLevels = 16;
constexpr int kMinCoverage = 24;  // fainter pixels stay transparent

struct TextFontStyle {
  const char* sheetPath;
  const char* advancePath;
  SystemFont latin;     // ASCII
  int latinPixels;
  SystemFont japanese;  // kana, kanji, symbols, half-width katakana
  int japanesePixels;
  int embolden;         // 1/64 px added to the Japanese strokes
  int fullWidthAdvance;
  int latinTracking;  // pixels added to each ASCII advance: the fixed 8-px space
                      // would otherwise gape between the small regular letters
};

constexpr TextFontStyle kStyles[] = {
    // Body text: panels, ticker, cards. Letters and digits nearly as tall as
    // the kana beside them, so a lone "S" or "1" still reads in Japanese lines.
    {"DATA\\FONT_TAKE3.V12", "DATA\\pf_TAKE3.pff", SystemFont::kSans, 14, SystemFont::kGothic, 15, 0, 16, 0},
    // Dialogs, lists and notices: a size up and heavier.
    {"DATA\\FONT_TAKE4.V12", "DATA\\pf_TAKE4.pff", SystemFont::kSansBold, 13, SystemFont::kGothic, 16, 24,
     17, 0},
};

// Advances the loader forces; written the same so the file tells the truth.
constexpr int kSpaceAdvance = 8;
constexpr int kMiddleDotCode = 0x4581;  // "・", bytes 0x81 0x45

std::vector<std::filesystem::path> Inputs(const std::filesystem::path&) {
  std::vector<std::filesystem::path> inputs;
  for (SystemFont font : {SystemFont::kSans, SystemFont::kSansBold, SystemFont::kGothic}) {
    std::string error;
    auto path = FindSystemFont(font, error);
    // A missing font must fail the build, not skip it: keep the bad path so
    // the cache key names it.
    inputs.push_back(path.empty() ? std::filesystem::path("(missing) " + error) : path);
  }
  return inputs;
}

// Copies a glyph into its box of the row picture, baseline at `baseline`,
// clipped to the box so it never bleeds into a neighbour.
void PlaceGlyph(const GlyphMask& glyph, int column, int baseline, IndexedPicture& row) {
  for (int y = 0; y < glyph.height; ++y) {
    const int by = baseline - glyph.top + y;
    if (by < 0 || by >= kBox) continue;
    for (int x = 0; x < glyph.width; ++x) {
      const int bx = glyph.left + x;
      if (bx < 0 || bx >= kBox) continue;
      const int c = glyph.coverage[static_cast<size_t>(y) * glyph.width + x];
      if (c < kMinCoverage) continue;
      const size_t at = static_cast<size_t>(by) * kSheetWidth + column * kBox + bx;
      row.indexes[at] = static_cast<uint8_t>(1 + (c * (kLevels - 1) + 127) / 255);
      row.opaque[at] = 1;
    }
  }
}

V12Palette RampPalette() {
  V12Palette palette{};
  for (int k = 0; k < kLevels; ++k) {
    const auto grey = static_cast<uint8_t>((k + 1) * 255 / kLevels);
    for (int channel = 0; channel < 3; ++channel) palette[(1 + k) * 3 + channel] = grey;
  }
  return palette;
}

bool MakeFont(const TextFontStyle& style, std::vector<DataFile>& out, std::string& error) {
  FontFace latin;
  FontFace japanese;
  const auto latinFile = FindSystemFont(style.latin, error);
  if (latinFile.empty() || !latin.Open(latinFile, error)) return false;
  const auto japaneseFile = FindSystemFont(style.japanese, error);
  if (japaneseFile.empty() || !japanese.Open(japaneseFile, error)) return false;
  latin.SetPixelSize(style.latinPixels);
  japanese.SetPixelSize(style.japanesePixels);
  // One baseline for both faces, so mixed lines sit level.
  const int baseline = std::min(kBox - 4, japanese.Ascender());

  std::vector<IndexedPicture> rows(kRows);
  for (auto& row : rows) {
    row.width = kSheetWidth;
    row.height = kBox;
    row.indexes.assign(static_cast<size_t>(kSheetWidth) * kBox, 0);
    row.opaque.assign(row.indexes.size(), 0);
  }
  std::vector<uint8_t> advance(65536, 0);
  for (const auto& [code, c] : FontCharacters()) {
    const bool ascii = code < 0x80;
    const FontFace& face = ascii ? latin : japanese;
    GlyphMask glyph;
    if (!face.Render(c, glyph, ascii ? 0 : style.embolden)) continue;
    // The middle dot advances only half a full width (see below): drawn where
    // the face puts it in a full-width box it would hug the next character.
    if (code == kMiddleDotCode) glyph.left = (kSpaceAdvance - glyph.width) / 2;
    // Two-byte characters keep one fixed pitch, as Japanese text expects.
    const bool twoByte = code > 0xFF;
    advance[code] = static_cast<uint8_t>(
        twoByte ? style.fullWidthAdvance : std::clamp(glyph.advance + (ascii ? style.latinTracking : 0), 1, kBox));
    PlaceGlyph(glyph, code / kRows, baseline, rows[code % kRows]);
  }
  advance[' '] = kSpaceAdvance;
  advance[0x4081] = 2 * kSpaceAdvance;  // the full-width space, 0x81 0x40
  advance[kMiddleDotCode] = kSpaceAdvance;

  V12Builder sheet;
  sheet.AddPalette(RampPalette());
  for (const auto& row : rows)
    if (sheet.AddCell(row, 0, error) < 0) return false;
  out.push_back({style.sheetPath, sheet.Finish()});
  out.push_back({style.advancePath, std::move(advance)});
  return true;
}

bool Make(const GeneratorInput&, std::vector<DataFile>& out, std::string& error) {
  for (const auto& style : kStyles)
    if (!MakeFont(style, out, error)) return false;
  return true;
}

const bool registered = RegisterGenerator({"text_fonts", 5, 0, Inputs, Make});

}  // namespace
