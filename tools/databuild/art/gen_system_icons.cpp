// "DATA\sys.v12": the options panel with all its captions, and the system
// icons (on / off / cancel marks, difficulty skull, menu icons).
#include <cmath>

#include "tools/databuild/art/art_fonts.h"
#include "tools/databuild/art/captions.h"
#include "tools/databuild/art/icons.h"
#include "tools/databuild/art/sheet_maker.h"
#include "tools/databuild/generator.h"

using namespace art;

namespace {

const TextStyle kTitle{SystemFont::kSerifBold, 24, kGoldLight, kGold, 1.5f, kInk, 2, 1.0f};
const TextStyle kLabel{SystemFont::kSerifBold, 17, kParchment, {214, 176, 110}, 1.0f, kInk, 1, 1.0f};

// The options panel at screen (255, 33): every rectangle below is the screen
// rectangle of a control minus that corner.
void OptionsPanel(SheetMaker& s) {
  Canvas c(450, 473);
  c.Plate(0, 0, 450, 473, {52, 50, 60}, {28, 26, 34}, kGold, 3);
  c.Texture(4, 4, 442, 465, 0.15f, 12.0f, 41);
  // Control 0, the close strip: reads as "close" when nothing covers it.
  c.Plate(11, 9, 428, 62, {92, 80, 74}, {46, 40, 44}, kGoldDark, 2);
  // The game prints the version at the strip's right end.
  s.Text(c, Caption("options.close"), 200, 48, Align::kCentre, kTitle);
  c.FillRect(20, 80, 410, 1, kGoldDark);
  s.Text(c, Caption("options.language"), 40, 100, Align::kLeft, kLabel);
  c.Plate(44, 105, 211, 45, {74, 68, 70}, {40, 38, 44}, kGoldDark, 2);
  s.Text(c, Caption("options.music"), 22, 186, Align::kLeft, kLabel);
  c.Plate(20, 192, 101, 38, {74, 68, 70}, {40, 38, 44}, kGoldDark, 2);
  c.Well(170, 202, 256, 18);
  s.Text(c, Caption("options.effects"), 22, 272, Align::kLeft, kLabel);
  c.Plate(20, 278, 101, 38, {74, 68, 70}, {40, 38, 44}, kGoldDark, 2);
  c.Well(170, 288, 256, 18);
  s.Text(c, Caption("options.difficulty"), 40, 358, Align::kLeft, kLabel);
  c.Well(164, 342, 120, 22);
  c.Plate(44, 364, 248, 49, {74, 68, 70}, {40, 38, 44}, kGoldDark, 2);
  s.Add(c);
}

void Mark(SheetMaker& s, int kind) {  // 0 on (tick), 1 off (dim ring), 2 cancel (cross)
  Canvas c(30, 30);
  const Rgb body = kind == 0 ? Rgb{70, 190, 80} : kind == 1 ? Rgb{110, 110, 118} : Rgb{210, 60, 50};
  c.FillEllipse(15.5f, 15.5f, 14, 14, kInk);
  c.FillEllipse(15, 15, 13, 13, body);
  c.FillEllipse(13, 12, 8, 7, {255, 255, 255}, 0.2f);
  if (kind == 0) {
    c.Line(8, 15, 13, 21, 3.5f, {255, 255, 255});
    c.Line(13, 21, 23, 9, 3.5f, {255, 255, 255});
  } else if (kind == 1) {
    c.FillEllipse(15, 15, 6, 6, {60, 60, 66});
  } else {
    c.Line(9, 9, 21, 21, 3.5f, {255, 255, 255});
    c.Line(21, 9, 9, 21, 3.5f, {255, 255, 255});
  }
  s.Add(c);
}

template <typename Draw>
void Icon(SheetMaker& s, int w, int h, Draw draw) {
  Canvas c(w, h);
  draw(c);
  s.Add(c);
}

bool MakeSheet(std::vector<uint8_t>& bytes, std::string& error) {
  SheetMaker s;
  s.Filler();
  OptionsPanel(s);
  Mark(s, 0);
  Mark(s, 1);
  Mark(s, 2);
  Icon(s, 40, 40, [](Canvas& c) { IconSkull(c, 20, 22, 36); });
  Icon(s, 48, 46, [](Canvas& c) {  // start over: a circling arrow
    for (int a = 30; a < 300; a += 6) {
      const float t = a * 3.14159265f / 180;
      c.FillEllipse(24 + std::cos(t) * 15, 23 + std::sin(t) * 15, 3, 3, kGold);
    }
    c.FillPolygon({{36, 2}, {42, 16}, {28, 14}}, kGoldLight);
  });
  s.FillTo(9);
  Icon(s, 48, 36, [](Canvas& c) {  // save and quit: a door
    c.Plate(12, 2, 24, 32, {130, 86, 46}, {80, 50, 28}, kGoldDark, 1);
    c.FillEllipse(31, 19, 2, 2, kGoldLight);
  });
  s.FillTo(13);
  Icon(s, 44, 40, [](Canvas& c) { IconGear(c, 22, 20, 34); });
  s.Filler();
  Icon(s, 48, 40, [](Canvas& c) {  // save: a book with an arrow into it
    IconScroll(c, 20, 22, 34);
    IconArrow(c, 38, 16, 18, false);
  });
  Icon(s, 48, 40, [](Canvas& c) {
    IconScroll(c, 20, 22, 34);
    IconArrow(c, 38, 18, 18, true);
  });
  return s.Finish(bytes, error);
}

bool Make(const GeneratorInput& input, std::vector<DataFile>& out, std::string& error) {
  for (int language : kArtLanguages) {
    const CaptionLanguage captions(input.assets, language);
    std::vector<uint8_t> bytes;
    if (!MakeSheet(bytes, error) || !captions.ok(error)) return false;
    out.push_back({LanguagePicturePath("DATA\\sys.v12", language), std::move(bytes)});
  }
  return true;
}

std::vector<std::filesystem::path> Inputs(const std::filesystem::path& assets) {
  std::vector<std::filesystem::path> inputs = ArtFontInputs();
  inputs.push_back(assets / kCaptionSource);
  return inputs;
}

const bool registered = RegisterGenerator({"system-icons", 3, 0, Inputs, Make});

}  // namespace
