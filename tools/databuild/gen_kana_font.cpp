// "DATA\font_kana.v12": the half-width katakana (bytes 0xA1..0xDF) in the
// alphabet sheets' layout, white on a dark rim. The game loads it with the
// other fonts but draws nothing from it.
#include <cmath>

#include "tools/databuild/generator.h"
#include "tools/databuild/glyph_art.h"

namespace {

// The cell pictures are kBox wide and kBox + 2 rows tall, and the gradient runs over the first
// kBox rows.
constexpr int kHeight = 14;
constexpr int kBox = 16;

std::vector<std::filesystem::path> Inputs(const std::filesystem::path&) {
  std::string error;
  const auto path = FindSystemFont(SystemFont::kGothic, error);
  // If the font is missing, the list gets a "(missing) " path with the reason instead of being
  // empty. An empty list would make the generator be skipped rather than fail.
  return {path.empty() ? std::filesystem::path("(missing) " + error) : path};
}

bool Make(const GeneratorInput&, std::vector<DataFile>& out, std::string& error) {
  FontFace face;
  const auto file = FindSystemFont(SystemFont::kGothic, error);
  if (file.empty() || !face.Open(file, error)) return false;
  face.SetPixelSize(kHeight);
  const LetterLook look{{255, 255, 255}, {210, 216, 230}, 1.0f, {10, 8, 16}, 0, 0, {}, 0, 0};
  const int baseline = face.Ascender();
  std::vector<RgbaPicture> pictures;
  // U+FF61..U+FF9F are the Unicode half-width katakana that match bytes 0xA1..0xDF. That makes 63
  // code points, one cell each, in byte order.
  for (char32_t c = 0xFF61; c <= 0xFF9F; ++c) {
    GlyphMask glyph;
    if (!face.Render(c, glyph)) {
      error = "the gothic font has no half-width katakana";
      return false;
    }
    // Each glyph is drawn with its pen at x = 2, on the face's ascender as baseline, into a 16 x
    // 18 mask.
    pictures.push_back(ComposeLetter(GlyphToMask(glyph, kBox, kBox + 2, 2, baseline), look, 0, kBox, {16, 14, 24}));
  }
  std::vector<const RgbaPicture*> all;
  for (const auto& picture : pictures) all.push_back(&picture);
  V12Builder sheet;
  // All 63 cells share one palette built from every picture together.
  const int palette = sheet.AddPalette(BuildPalette(all));
  for (const auto& picture : pictures)
    if (sheet.AddCell(picture, palette, error) < 0) return false;
  out.push_back({"DATA\\font_kana.v12", sheet.Finish()});
  return true;
}

const bool registered = RegisterGenerator({"kana_font", 1, 0, Inputs, Make});

}  // namespace
