// The digit sheet "DATA\font_num.v12": 16 styles of 12 cells (digits 0..9,
// "+", "-"), each glyph no wider than its style's fixed advance, one palette
// per style. They stand on dark panels, so most carry a dark rim.
#include <algorithm>
#include <cmath>

#include "text/font.h"
#include "tools/databuild/generator.h"
#include "tools/databuild/glyph_art.h"

namespace {

// The minus sign rather than the hyphen: it matches the plus in width.
constexpr char32_t kGlyphs[] = U"0123456789+\u2212";

// Style s is drawn within the game's fixed pitch DigitAdvance(s).
struct DigitStyle {
  int height;   // digit height in pixels
  SystemFont face;
  LetterLook look;
};

constexpr Rgb kRim{10, 8, 16};
constexpr Rgb kMatte{16, 14, 24};

// The index s of a style is the argument passed to DigitAdvance(s), so reordering entries changes
// which pitch each style gets. The whole sheet has 16 styles of 12 cells each.
const DigitStyle kStyles[] = {
    {11, SystemFont::kSansBold, {{255, 255, 255}, {214, 220, 232}, 1.0f, kRim, 0, 0, {}, 0, 0}},
    {9, SystemFont::kSansBold, {{255, 255, 255}, {226, 230, 240}, 1.0f, kRim, 0, 0, {}, 0, 0}},
    {12, SystemFont::kSansBold, {{220, 220, 220}, {150, 150, 160}, 1.0f, kRim, 0, 0, {}, 0, 0}},
    {10, SystemFont::kSansBold, {{190, 255, 170}, {60, 200, 70}, 1.0f, kRim, 0, 0, {}, 0, 0}},
    {10, SystemFont::kSansBold, {{190, 250, 255}, {60, 190, 220}, 1.0f, kRim, 0, 0, {}, 0, 0}},
    {12, SystemFont::kSansBold, {{255, 244, 160}, {230, 160, 30}, 1.0f, kRim, 0, 0, {}, 0, 0.3f}},
    {7, SystemFont::kSansCondensedBold, {{255, 255, 255}, {220, 224, 236}, 0, {}, 0, 0, {}, 0, 0}},
    {12, SystemFont::kSansBold, {{255, 255, 255}, {200, 206, 222}, 1.0f, kRim, 0, 0, {}, 0, 0}},
    {12, SystemFont::kSansBold, {{255, 210, 150}, {240, 130, 40}, 1.0f, kRim, 0, 0, {}, 0, 0}},
    {11, SystemFont::kSansBold, {{240, 200, 255}, {170, 100, 230}, 1.0f, kRim, 0, 0, {}, 0, 0}},
    {13, SystemFont::kSansBold, {{220, 244, 255}, {110, 180, 255}, 1.0f, kRim, 0, 0, {}, 0, 0}},
    {13, SystemFont::kSansBold, {{255, 190, 180}, {230, 50, 40}, 1.0f, kRim, 0, 0, {}, 0, 0}},
    {14, SystemFont::kSansBold, {{255, 248, 180}, {236, 164, 30}, 1.0f, {36, 18, 0}, 0, 0, {}, 0, 0.5f}},
    {36, SystemFont::kSerifBold, {{255, 250, 210}, {200, 120, 20}, 2.0f, {30, 10, 0}, 0.6f, 3, {255, 140, 20}, 0,
                                      0.8f}},
    {16, SystemFont::kSansBold, {{255, 255, 240}, {246, 206, 110}, 1.0f, kRim, 0, 0, {}, 0, 0.3f}},
    {10, SystemFont::kSansBold, {{200, 200, 210}, {130, 130, 145}, 1.0f, kRim, 0, 0, {}, 0, 0}},
};

std::vector<std::filesystem::path> Inputs(const std::filesystem::path&) {
  std::vector<std::filesystem::path> inputs;
  for (SystemFont font : {SystemFont::kSansBold, SystemFont::kSansCondensedBold, SystemFont::kSerifBold}) {
    std::string error;
    const auto path = FindSystemFont(font, error);
    inputs.push_back(path.empty() ? std::filesystem::path("(missing) " + error) : path);
  }
  return inputs;
}

// Renders kGlyphs in order, which is the cell order inside every style. It stops at the first code
// the face cannot draw and puts that code into error.
bool RenderAll(const FontFace& face, std::vector<GlyphMask>& glyphs, std::string& error) {
  glyphs.clear();
  for (const char32_t* p = kGlyphs; *p != 0; ++p) {
    GlyphMask glyph;
    if (!face.Render(*p, glyph)) {
      error = "no glyph for U+" + std::to_string(static_cast<uint32_t>(*p));
      return false;
    }
    glyphs.push_back(std::move(glyph));
  }
  return true;
}

bool MakeStyle(const DigitStyle& style, int advance, V12Builder& sheet, std::string& error) {
  FontFace face;
  const auto file = FindSystemFont(style.face, error);
  if (file.empty() || !face.Open(file, error)) return false;
  // Digits are about 0.73 em tall.
  face.SetPixelSize(std::max(6, static_cast<int>(std::lround(style.height / 0.73))));
  const LetterLook& look = style.look;
  // The margin is the space each side needs for the outline and glow. Style 0 gets ceil(1.0) = 1.
  // Style 13 gets ceil(2.0) + 3 = 5, because its glow is on.
  const int margin = static_cast<int>(std::ceil(look.outline)) + (look.glow > 0 ? look.glowRadius : 0);
  std::vector<GlyphMask> glyphs;
  if (!RenderAll(face, glyphs, error)) return false;
  int widest = 0;
  for (const auto& glyph : glyphs) widest = std::max(widest, glyph.width);
  // Squeeze the face until every glyph with its rim fits the pitch.
  const int room = advance - 2 * margin;
  // Example: advance 10 and margin 1 leave room 8. A widest glyph of 9 then gives a horizontal
  // scale of 8 / 10 = 0.8, and all 12 glyphs are rendered again at that scale.
  if (widest > room) {
    face.SetHorizontalScale(static_cast<float>(room) / static_cast<float>(widest + 1));
    if (!RenderAll(face, glyphs, error)) return false;
  }
  int top = 0;
  for (const auto& glyph : glyphs) top = std::max(top, glyph.top);
  // The tallest glyph top sets a shared baseline for the style, so all its digits sit level.
  // Example: top 11 and margin 1 give baseline 12 and a cell height of 12 + 1 + 2 = 15.
  const int baseline = margin + top;
  const int height = baseline + margin + 2;
  std::vector<RgbaPicture> pictures;
  for (const auto& glyph : glyphs) {
    // Centred in the pitch.
    const int pen = (advance - glyph.width) / 2 - glyph.left;
    const Mask ink = GlyphToMask(glyph, advance, height, pen, baseline);
    // The gradient starts style.height rows above the baseline, so its full span covers a digit of
    // the nominal height.
    pictures.push_back(ComposeLetter(ink, look, baseline - style.height, style.height, kMatte));
  }
  std::vector<const RgbaPicture*> all;
  for (const auto& picture : pictures) all.push_back(&picture);
  // Each style gets its own palette built from its 12 pictures. Its cells are added right after,
  // so the styles follow one another in the sheet in kStyles order.
  const int palette = sheet.AddPalette(BuildPalette(all));
  for (const auto& picture : pictures)
    if (sheet.AddCell(picture, palette, error) < 0) return false;
  return true;
}

bool Make(const GeneratorInput&, std::vector<DataFile>& out, std::string& error) {
  V12Builder sheet;
  for (int s = 0; s < static_cast<int>(std::size(kStyles)); ++s)
    if (!MakeStyle(kStyles[s], DigitAdvance(s), sheet, error)) return false;
  out.push_back({"DATA\\font_num.v12", sheet.Finish()});
  return true;
}

const bool registered = RegisterGenerator({"number_font", 2, 0, Inputs, Make});

}  // namespace
