// "DATA\mes_box.v12": the window parts — extra buttons, the highlight tile,
// panel corners, the banner strip and the tiled panel fill with its side strip.
#include <cmath>

#include "tools/databuild/art/art_fonts.h"
#include "tools/databuild/art/captions.h"
#include "tools/databuild/art/art_hash.h"
#include "tools/databuild/art/icons.h"
#include "tools/databuild/art/sheet_maker.h"
#include "tools/databuild/generator.h"

using namespace art;

namespace {

const TextStyle kLabel{SystemFont::kSerifBold, 20, kParchment, {214, 176, 110}, 1.5f, kInk, 2, 1.0f};

void ExtraButton(SheetMaker& s, const std::string& label) {
  Canvas c(240, 58);
  c.Plate(0, 0, 240, 58, {92, 80, 74}, {46, 40, 44}, kGold, 3);
  s.Text(c, label, 120, 37, Align::kCentre, kLabel);
  s.Add(c);
}

// Panel corner: a gold bracket in the corner given by (right, bottom).
void Corner(SheetMaker& s, bool right, bool bottom) {
  Canvas c(16, 15);
  auto X = [&](int x) { return right ? 15 - x : x; };
  auto Y = [&](int y) { return bottom ? 14 - y : y; };
  for (int i = 0; i < 15; ++i)
    for (int t = 0; t < 3; ++t) {
      const Rgb col = t == 1 ? kGoldLight : kGoldDark;
      c.Blend(X(i), Y(t), col, 1);
      if (i < 14) c.Blend(X(t), Y(i), col, 1);
    }
  c.FillRect(right ? 10 : 3, bottom ? 9 : 3, 3, 3, kGold);
  s.Add(c);
}

}  // namespace

static bool MakeWindowParts(std::vector<uint8_t>& out, std::string& error) {
  SheetMaker s;
  s.FillTo(4);
  ExtraButton(s, Caption("dialog.back"));
  ExtraButton(s, Caption("dialog.ok"));
  {
    // Highlight: soft diagonal bands of period 16, which divides both sides.
    Canvas c(64, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        const float band = 0.5f + 0.5f * std::sin((x + y) * 2 * 3.14159265f / 16);
        c.Blend(x, y, MixRgb({255, 196, 90}, {255, 244, 200}, band), 1);
      }
    s.Add(c);
  }
  Corner(s, false, false);
  Corner(s, true, false);
  Corner(s, false, true);
  Corner(s, true, true);
  {
    // Banner strip, period 73: gold rails with one diamond stud per tile.
    Canvas c(73, 8);
    c.FillRect(0, 0, 73, 8, {40, 30, 22});
    c.FillRect(0, 1, 73, 1, kGoldLight);
    c.FillRect(0, 6, 73, 1, kGoldDark);
    c.FillPolygon({{36.5f, 0}, {40.5f, 4}, {36.5f, 8}, {32.5f, 4}}, kGold);
    s.Add(c);
  }
  s.FillTo(14);
  {
    // Panel fill: dark blue-grey stone laid in 16-pixel courses; per-pixel grain
    // and brick joints that meet themselves at the edges.
    Canvas c(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const float n = 0.06f * ArtNoise(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 14);
        const Rgb base{30, 30, 40};
        c.Blend(x, y, Scale(base, 1 + n), 1);
      }
    c.FillRect(0, 0, 32, 1, {16, 16, 22});
    c.FillRect(0, 16, 32, 1, {16, 16, 22});
    c.FillRect(0, 1, 32, 1, {48, 48, 60});
    c.FillRect(0, 17, 32, 1, {48, 48, 60});
    c.FillRect(0, 1, 1, 15, {16, 16, 22});
    c.FillRect(16, 17, 1, 15, {16, 16, 22});
    s.Add(c);
  }
  {
    // Side strip: the same in every row, symmetric left to right.
    Canvas c(6, 4);
    const Rgb cols[6] = {kInk, kGoldDark, kGoldLight, kGoldLight, kGoldDark, kInk};
    for (int x = 0; x < 6; ++x) c.FillRect(x, 0, 1, 4, cols[x]);
    s.Add(c);
  }
  return s.Finish(out, error);
}

namespace {

bool Make(const GeneratorInput& input, std::vector<DataFile>& out, std::string& error) {
  for (int language : kArtLanguages) {
    const CaptionLanguage captions(input.assets, language);
    std::vector<uint8_t> bytes;
    if (!MakeWindowParts(bytes, error) || !captions.ok(error)) return false;
    out.push_back({LanguagePicturePath("DATA\\mes_box.v12", language), std::move(bytes)});
  }
  return true;
}

std::vector<std::filesystem::path> Inputs(const std::filesystem::path& assets) {
  std::vector<std::filesystem::path> inputs = ArtFontInputs();
  inputs.push_back(assets / kCaptionSource);
  return inputs;
}

const bool registered = RegisterGenerator({"window-parts", 2, 0, Inputs, Make});

}  // namespace
