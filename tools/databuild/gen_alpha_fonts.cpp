// The eight decorative alphabets "DATA\font_alf00.v12" .. "DATA\font_alf07.v12":
// 68 cells each ('A'..'Z', 'a'..'z', "!%&'()=[]?/+-.:" and the middle dot),
// one box size per sheet, letter ink from column 2. The game measures each
// cell's advance from its pixels, so palette entry 255 is never used for ink.
#include <algorithm>
#include <cmath>

#include "tools/databuild/generator.h"
#include "tools/databuild/glyph_art.h"

namespace {

constexpr char kPunctuation[] = "!%&'()=[]?/+-.:";
constexpr char32_t kMiddleDot = 0x00B7;  // byte 0xA5 of the game's text
constexpr int kInkColumn = 2;

struct Alphabet {
  SystemFont face;
  int capHeight;  // pixels from the baseline to the top of a capital
  LetterLook look;
};

constexpr Rgb kDark{12, 10, 18};
constexpr Rgb kMatte{20, 18, 28};

// Where the screens use them: 1 small state words and radius letters, 2 tiny
// tags over bars, 4 dialog buttons, 5 panel titles and "Congratulations!";
// 0, 3, 6 and 7 are unused by the screens but made in styles of their own.
const Alphabet kAlphabets[] = {
    // 0: silver serif
    {SystemFont::kSerifBold, 16, {{250, 250, 255}, {150, 156, 176}, 1.0f, kDark, 0, 0, {}, 0, 0.5f}},
    // 1: crisp white on a dark rim
    {SystemFont::kSansBold, 12, {{255, 255, 255}, {200, 222, 240}, 1.0f, kDark, 0, 0, {}, 0, 0}},
    // 2: tiny amber tags
    {SystemFont::kSansCondensedBold, 8, {{255, 240, 170}, {240, 190, 80}, 0, {}, 0, 0, {}, 1, 0}},
    // 3: bevelled gold
    {SystemFont::kSerifBold, 20, {{255, 238, 150}, {190, 120, 30}, 1.0f, {40, 20, 0}, 0, 0, {}, 1, 0.9f}},
    // 4: button labels ("CANCEL" must fit 82 px): condensed white over a deep blue rim
    {SystemFont::kSansCondensedBold, 13, {{255, 255, 255}, {176, 210, 255}, 1.0f, {8, 24, 70}, 0, 0, {}, 0, 0.4f}},
    // 5: gold italic titles with a dark outline
    {SystemFont::kSerifBoldItalic, 16, {{255, 246, 190}, {226, 150, 40}, 1.2f, {30, 14, 4}, 0, 0, {}, 1, 0.4f}},
    // 6: embers: orange to red with a fiery glow
    {SystemFont::kSansBold, 24, {{255, 240, 120}, {220, 40, 10}, 1.0f, {50, 0, 0}, 0.8f, 3, {255, 90, 0}, 0, 0.3f}},
    // 7: frost: bevelled ice blue with a pale glow
    {SystemFont::kSerifBold, 28, {{240, 252, 255}, {60, 140, 220}, 1.5f, {0, 20, 60}, 0.6f, 3, {140, 220, 255}, 0,
                                   0.8f}},
};

std::vector<char32_t> Characters() {
  std::vector<char32_t> list;
  for (char c = 'A'; c <= 'Z'; ++c) list.push_back(static_cast<char32_t>(c));
  for (char c = 'a'; c <= 'z'; ++c) list.push_back(static_cast<char32_t>(c));
  for (const char* p = kPunctuation; *p != 0; ++p) list.push_back(static_cast<char32_t>(*p));
  list.push_back(kMiddleDot);
  return list;
}

std::vector<std::filesystem::path> Inputs(const std::filesystem::path&) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& alphabet : kAlphabets) {
    std::string error;
    const auto path = FindSystemFont(alphabet.face, error);
    inputs.push_back(path.empty() ? std::filesystem::path("(missing) " + error) : path);
  }
  std::sort(inputs.begin(), inputs.end());
  inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
  return inputs;
}

bool MakeAlphabet(int number, const Alphabet& alphabet, std::vector<DataFile>& out, std::string& error) {
  FontFace face;
  const auto file = FindSystemFont(alphabet.face, error);
  if (file.empty() || !face.Open(file, error)) return false;
  // Capitals are about 0.73 em tall in these faces.
  face.SetPixelSize(std::max(6, static_cast<int>(std::lround(alphabet.capHeight / 0.73))));
  const LetterLook& look = alphabet.look;
  const int margin = static_cast<int>(std::ceil(look.outline)) + (look.glow > 0 ? look.glowRadius + 1 : 0) +
                     look.shadow;
  std::vector<GlyphMask> glyphs;
  int widest = 0;
  int deepest = 0;  // descent below the baseline
  int tallest = alphabet.capHeight;
  for (char32_t c : Characters()) {
    GlyphMask glyph;
    if (!face.Render(c, glyph)) {
      error = "alphabet " + std::to_string(number) + ": the font has no glyph U+" + std::to_string(c);
      return false;
    }
    widest = std::max(widest, glyph.width);
    deepest = std::max(deepest, glyph.height - glyph.top);
    tallest = std::max(tallest, glyph.top);
    glyphs.push_back(std::move(glyph));
  }
  const int baseline = margin + tallest;
  const int width = kInkColumn + margin * 2 + widest + 1;
  const int height = baseline + deepest + margin;

  std::vector<RgbaPicture> pictures;
  for (const auto& glyph : glyphs) {
    // Ink (outline and glow included) starts at column kInkColumn.
    const Mask ink = GlyphToMask(glyph, width, height, kInkColumn + margin - glyph.left, baseline);
    pictures.push_back(ComposeLetter(ink, look, baseline - alphabet.capHeight, alphabet.capHeight, kMatte));
  }
  std::vector<const RgbaPicture*> all;
  for (const auto& picture : pictures) all.push_back(&picture);
  V12Palette palette = BuildPalette(all);
  // Entry 255 marks "no ink" when the game measures the cells.
  palette[255 * 3] = palette[255 * 3 + 1] = palette[255 * 3 + 2] = 0;
  V12Builder sheet;
  sheet.AddPalette(palette);
  for (const auto& picture : pictures)
    if (sheet.AddCell(NearestIndexes(picture, palette, 255), 0, error) < 0) return false;
  char path[32];
  std::snprintf(path, sizeof path, "DATA\\font_alf%02d.v12", number);
  out.push_back({path, sheet.Finish()});
  return true;
}

bool Make(const GeneratorInput&, std::vector<DataFile>& out, std::string& error) {
  for (int i = 0; i < static_cast<int>(std::size(kAlphabets)); ++i)
    if (!MakeAlphabet(i, kAlphabets[i], out, error)) return false;
  return true;
}

const bool registered = RegisterGenerator({"alpha_fonts", 2, 0, Inputs, Make});

}  // namespace
