// "DATA\main.v12" and its Japanese twin: the main interface sheet — pointing hand, status icons,
// tool cursors and map objects (drawn with the object anchor: the map cell's
// centre at pixel (31, 40) of a 64 x 56 cell), frames, cards, panels, badges,
// the small figures and the battle stage banners.
#include <cmath>
#include <utility>
#include <vector>

#include "tools/databuild/art/art_fonts.h"
#include "tools/databuild/art/captions.h"
#include "tools/databuild/art/icons.h"
#include "tools/databuild/art/sheet_maker.h"
#include "tools/databuild/art/small_figures.h"
#include "tools/databuild/creatures/figure_model.h"
#include "tools/databuild/generator.h"

using namespace art;

namespace {

constexpr float kPi = 3.14159265f;
const TextStyle kLabel{SystemFont::kSerifBold, 20, kParchment, {214, 176, 110}, 1.5f, kInk, 2, 1.0f};
const TextStyle kSmall{SystemFont::kSansCondensedBold, 13, kParchment, {206, 174, 120}, 1.0f, kInk, 0, 1.0f};
const TextStyle kBanner{SystemFont::kSerifBold, 26, {255, 244, 200}, {230, 160, 50}, 2.0f, {30, 12, 4}, 2, 1.0f};

// Cells go into the sheet in call order, so each call's position sets its cell index. Inserting or
// removing one shifts every later cell, and the total count is checked at the end of MakeSheet.
template <typename Draw>
void Cell(SheetMaker& s, int w, int h, Draw draw) {
  Canvas c(w, h);
  draw(c);
  s.Add(c);
}

// A map object standing on the floor cell whose centre is (31, 40).
template <typename Draw>
void Object(SheetMaker& s, Draw draw) {
  // The shadow is drawn first so the object covers it. It is centred 4 px below the anchor (31,
  // 40), 13 × 4 px.
  Cell(s, 64, 56, [&](Canvas& c) {
    c.FillEllipse(31, 44, 13, 4, {0, 0, 0}, 0.45f);
    draw(c);
  });
}

void Ring(Canvas& c, int w, int h) {  // a gold frame with a transparent middle
  // Four 1 px outlines, dark ink outside then light to dark gold inward. The middle keeps the
  // canvas's initial transparency.
  c.Outline(0, 0, w, h, kInk);
  c.Outline(1, 1, w - 2, h - 2, kGoldLight);
  c.Outline(2, 2, w - 4, h - 4, kGold);
  c.Outline(3, 3, w - 6, h - 6, kGoldDark);
}

void Board(Canvas& c, int w, int h, Rgb top, Rgb bottom) {
  c.Plate(0, 0, w, h, top, bottom, kGoldDark, 2);
}

void Snowflake(Canvas& c, float cx, float cy, float r) {
  // Three lines through the centre at 0°, 60° and 120° give the six arms.
  for (int k = 0; k < 3; ++k) {
    const float t = k * kPi / 3;
    c.Line(cx - std::cos(t) * r, cy - std::sin(t) * r, cx + std::cos(t) * r, cy + std::sin(t) * r, 2.2f,
           {220, 240, 255});
  }
  c.FillEllipse(cx, cy, 2, 2, {255, 255, 255});
}

void Flame(Canvas& c, float cx, float cy, float s) {
  // An orange pentagon with its point at cy − s and base at cy + 0.4 s, with a yellow core half
  // its height.
  c.FillPolygon({{cx, cy - s}, {cx + s * 0.5f, cy}, {cx + s * 0.35f, cy + s * 0.4f}, {cx - s * 0.35f, cy + s * 0.4f},
                 {cx - s * 0.5f, cy}},
                {240, 90, 20});
  c.FillPolygon({{cx, cy - s * 0.5f}, {cx + s * 0.25f, cy + s * 0.1f}, {cx, cy + s * 0.35f}, {cx - s * 0.25f, cy + s * 0.1f}},
                {255, 220, 100});
}

void Traps(SheetMaker& s) {
  Object(s, [](Canvas& c) {  // Human Pinch: iron jaws
    // Five teeth on a 6 px pitch from x 18 to 48: bright upper teeth point up from y 40, darker
    // lower ones point down from y 42. An iron bar covers the seam.
    for (int i = 0; i < 5; ++i) {
      c.FillPolygon({{18.0f + i * 6, 40}, {21.0f + i * 6, 30}, {24.0f + i * 6, 40}}, {200, 204, 214});
      c.FillPolygon({{18.0f + i * 6, 42}, {21.0f + i * 6, 50}, {24.0f + i * 6, 42}}, {160, 164, 174});
    }
    c.FillRect(16, 40, 32, 2, kIronDark);
  });
  Object(s, [](Canvas& c) { IconSpikes(c, 31, 36, 30); });
  Object(s, [](Canvas& c) {  // Arrow launcher
    c.Plate(20, 32, 24, 14, {120, 90, 60}, {70, 50, 30}, kGoldDark, 1);
    c.Line(14, 26, 48, 26, 2, {190, 150, 100});
    c.FillPolygon({{50, 26}, {44, 22}, {44, 30}}, {220, 224, 230});
  });
  Object(s, [](Canvas& c) { Flame(c, 31, 34, 16); });
  Object(s, [](Canvas& c) { Snowflake(c, 31, 34, 13); });
  Object(s, [](Canvas& c) {  // Mine: a bomb
    c.FillEllipse(32, 37, 10, 10, kInk);
    c.FillEllipse(31, 36, 9, 9, {60, 62, 70});
    c.FillEllipse(28, 33, 3, 3, {180, 180, 190});
    c.Line(36, 28, 40, 22, 2, {180, 140, 80});
    c.FillEllipse(41, 21, 2.5f, 2.5f, {255, 200, 80});
  });
  Object(s, [](Canvas& c) {  // MP Kill: a cracked crystal
    IconCrystal(c, 31, 34, 28);
    c.Line(25, 26, 37, 42, 2, {40, 10, 40});
  });
}

void Card(SheetMaker& s, int w, int h, Rgb top, Rgb bottom) {
  Cell(s, w, h, [&](Canvas& c) { Board(c, w, h, top, bottom); });
}

// A banner with the caption ending left of the slot where the game prints the stage.
// A card with a sunken niche on the left for the figure or icon drawn over it.
void NicheCard(SheetMaker& s, int w, int h, Rgb top, Rgb bottom, int niche) {
  Cell(s, w, h, [&](Canvas& c) {
    Board(c, w, h, top, bottom);
    c.VerticalGradient(4, 4, niche, h - 8, {14, 12, 18}, {34, 30, 36});
    c.Bevel(4, 4, niche, h - 8, -2, 0.8f);
  });
}

// A card whose costs the game prints centred at the given columns, each
// marked by its icon on the left.
void CostCard(SheetMaker& s, int w, int h, Rgb top, Rgb bottom, int niche, std::vector<std::pair<int, int>> icons) {
  Cell(s, w, h, [&](Canvas& c) {
    Board(c, w, h, top, bottom);
    if (niche > 0) {
      c.VerticalGradient(4, 4, niche, h - 8, {14, 12, 18}, {34, 30, 36});
      c.Bevel(4, 4, niche, h - 8, -2, 0.8f);
    }
    // Kind 0 draws a chest, 1 coins and 2 a crystal, each 14 px at y 45. Other kinds draw nothing.
    for (auto [kind, x] : icons) {
      if (kind == 0) IconChest(c, static_cast<float>(x), 45, 14);
      if (kind == 1) IconCoins(c, static_cast<float>(x), 45, 14);
      if (kind == 2) IconCrystal(c, static_cast<float>(x), 45, 14);
    }
  });
}

void Banner(SheetMaker& s, const char* caption, int slot) {
  Cell(s, 544, 45, [&](Canvas& c) {
    c.VerticalGradient(0, 0, 544, 45, {60, 20, 16}, {30, 10, 10});
    c.FillRect(0, 2, 544, 2, kGold);
    c.FillRect(0, 41, 544, 2, kGold);
    // The half-dark box, 80 px wide at slot, is where the game prints the stage. The caption is
    // right-aligned to end 10 px before it, at x 278 for slot 288.
    c.FillRect(slot, 6, 80, 33, {0, 0, 0}, 0.5f);
    s.Text(c, Caption(caption), slot - 10, 33, Align::kRight, kBanner);
  });
}

// The sheet in the language of the current caption scope.
bool MakeSheet(const GeneratorInput& input, std::vector<uint8_t>& bytes, std::string& error) {
  SheetMaker s;
  // The cells are added in this order, so each position in the sheet is fixed by it.
  s.FillTo(2);
  Cell(s, 36, 40, [](Canvas& c) {  // pointing hand, fingertip at (18, 0); reads upside down too
    const Rgb skin{240, 206, 170}, shade{196, 150, 116};
    c.FillEllipse(18, 3.5f, 4.5f, 4, kInk);
    c.FillRect(13, 3, 10, 16, kInk);
    c.FillEllipse(19, 27, 14, 11, kInk);
    c.FillEllipse(18, 3.5f, 3.5f, 3, skin);
    c.FillRect(14, 3, 8, 16, skin);
    c.FillEllipse(19, 27, 13, 10, skin);
    for (int k = 0; k < 3; ++k) c.FillEllipse(24, 19.0f + k * 6, 6, 3, shade);  // curled fingers
    c.FillEllipse(8, 26, 4, 7, shade);                                                       // thumb
    c.FillRect(15, 4, 2, 13, {255, 255, 255}, 0.5f);
    c.FillRect(9, 36, 20, 4, kGold);
  });
  s.FillTo(6);
  Cell(s, 22, 20, [](Canvas& c) {
    c.FillRect(4, 2, 5, 16, kGoldLight);
    c.FillRect(13, 2, 5, 16, kGoldLight);
    c.Outline(3, 1, 7, 18, kInk);
    c.Outline(12, 1, 7, 18, kInk);
  });
  for (bool on : {false, true})
    Cell(s, 18, 18, [on](Canvas& c) {
      c.FillEllipse(9, 9, 8, 8, kInk);
      c.FillEllipse(9, 9, 7, 7, on ? Rgb{255, 200, 60} : Rgb{60, 56, 60});
      c.FillEllipse(7, 7, 3, 3, {255, 255, 255}, on ? 0.6f : 0.15f);
    });
  Cell(s, 96, 38, [&](Canvas& c) {
    Board(c, 96, 38, {40, 120, 60}, {20, 70, 36});
    s.Text(c, Caption("button.exit"), 48, 27, Align::kCentre, kLabel);
  });
  Object(s, [](Canvas& c) { IconSkull(c, 31, 34, 30); });
  Object(s, [](Canvas& c) { IconChest(c, 31, 36, 30); });
  Object(s, [](Canvas& c) { IconSpikes(c, 31, 36, 30); });
  // This cell is not an Object, so it has no floor shadow. The spark marks the struck point near
  // the anchor.
  Cell(s, 64, 56, [](Canvas& c) {  // dig cursor: the pick's point strikes (32, 40)
    IconPick(c, 42, 30, 34);
    c.FillEllipse(32, 40, 3, 3, {255, 230, 150});
  });
  Object(s, [](Canvas& c) { IconStairs(c, 31, 34, 30); });
  Cell(s, 64, 56, [](Canvas& c) {  // fill cursor: earth raised at (32, 40)
    c.FillEllipse(32, 42, 14, 6, {140, 100, 60});
    c.FillEllipse(30, 40, 9, 4, {190, 150, 100});
    IconArrow(c, 32, 22, 22, true);
  });
  for (bool right : {false, true})
    Cell(s, 28, 40, [right](Canvas& c) {  // mouse with the left or right button lit
      c.FillEllipse(14, 22, 11, 16, kInk);
      c.FillEllipse(14, 22, 10, 15, {210, 210, 220});
      c.FillRect(right ? 14 : 4, 7, 10, 13, {230, 80, 50}, 0.9f);
      c.FillRect(13, 7, 2, 13, kInk);
    });
  s.FillTo(23);
  Cell(s, 320, 32, [&](Canvas& c) { s.Text(c, Caption("title.click"), 160, 24, Align::kCentre, kBanner); });
  Cell(s, 6, 4, [](Canvas& c) { c.FillRect(0, 1, 4, 2, {230, 200, 130}); });
  Cell(s, 30, 15, [](Canvas& c) {  // the dungeon gate
    c.FillRect(0, 0, 30, 15, kIronDark);
    c.FillEllipse(15, 15, 10, 12, {10, 6, 6});
    c.Outline(0, 0, 30, 15, kGoldDark);
  });
  Cell(s, 98, 57, [](Canvas& c) {  // hover glow of the floor arrows: a soft upward chevron
    for (int y = 0; y < 57; ++y)
      for (int x = 0; x < 98; ++x) {
        // The distance is normalised to the 49 × 28 half-axes, so d = 1 on the cell's inscribed
        // ellipse. Coverage runs from 0.9 at the centre to 0.3 at the rim, and nothing is drawn at
        // d ≥ 1, for example at (49, 0).
        const float d = std::hypot((x - 49) / 49.0f, (y - 28) / 28.0f);
        if (d < 1) c.Blend(x, y, {255, 200, 110}, 0.9f - d * 0.6f);
      }
    IconArrow(c, 22, 29, 30, true);  // over the arrow of the floor buttons
  });
  Cell(s, 40, 24, [&](Canvas& c) {
    Board(c, 40, 24, {60, 110, 50}, {30, 70, 30});
    s.Text(c, Caption("dig.fill"), 20, 17, Align::kCentre, kSmall);
  });
  Cell(s, 48, 5, [](Canvas& c) { c.VerticalGradient(0, 0, 48, 5, {255, 140, 150}, {200, 40, 60}); });
  Cell(s, 48, 5, [](Canvas& c) { c.VerticalGradient(0, 0, 48, 5, {255, 236, 150}, {210, 150, 40}); });
  Cell(s, 176, 68, [](Canvas& c) { Ring(c, 176, 68); });
  Cell(s, 20, 20, [](Canvas& c) {  // points down-right at the button corner
    c.FillPolygon({{19, 19}, {4, 13}, {9, 9}, {1, 1}, {5, 1}, {13, 9}, {13, 4}}, kGold);
  });
  Cell(s, 118, 68, [](Canvas& c) { Ring(c, 118, 68); });
  Cell(s, 151, 68, [](Canvas& c) { Ring(c, 151, 68); });
  Object(s, [](Canvas& c) {
    IconStairs(c, 31, 34, 30);
    IconArrow(c, 50, 18, 14, true);
  });
  Object(s, [](Canvas& c) {
    c.FillEllipse(31, 40, 14, 7, {10, 6, 6});
    IconStairs(c, 31, 38, 20);
    IconArrow(c, 50, 18, 14, false);
  });
  Object(s, [](Canvas& c) { IconChest(c, 31, 36, 30); });
  Traps(s);
  s.Filler();
  const Rgb flagColours[6] = {{220, 60, 50}, {60, 120, 230}, {60, 180, 80}, {230, 200, 50}, {170, 80, 210},
                              {240, 140, 40}};
  for (int i = 0; i < 6; ++i)
    Cell(s, 20, 20, [&](Canvas& c) {
      c.FillRect(2, 1, 2, 19, kIronDark);
      c.FillPolygon({{4, 1}, {19, 4}, {4, 13}}, flagColours[i]);
      s.Text(c, std::to_string(i + 1), 10, 11, Align::kCentre, kSmall);
    });
  Cell(s, 220, 50, [&](Canvas& c) {
    Board(c, 220, 50, {92, 80, 74}, {46, 40, 44});
    s.Text(c, Caption("panel.close"), 110, 33, Align::kCentre, kLabel);
  });
  NicheCard(s, 460, 64, {60, 58, 70}, {34, 32, 42}, 56);
  Cell(s, 160, 190, [&](Canvas& c) {
    Board(c, 160, 190, {52, 50, 60}, {28, 26, 34});
    // The nine row captions sit on the tops in ys, 20 px apart after the first gap of 22, with
    // baselines 13 px lower.
    const char* rows[] = {"stats.force",   "stats.hp",    "stats.mp",    "stats.attack", "stats.defence",
                          "stats.magic", "stats.spirit", "stats.speed", "stats.rank"};
    const int ys[] = {5, 27, 47, 67, 87, 107, 127, 147, 167};
    for (int i = 0; i < 9; ++i) s.Text(c, Caption(rows[i]), 8, ys[i] + 13, Align::kLeft, kSmall);
  });
  Cell(s, 128, 22, [&](Canvas& c) {
    Board(c, 128, 22, {92, 80, 74}, {46, 40, 44});
    s.Text(c, Caption("stats.skills"), 64, 16, Align::kCentre, kSmall);
  });
  NicheCard(s, 120, 64, {70, 66, 80}, {40, 38, 48}, 52);
  NicheCard(s, 120, 64, {56, 60, 78}, {32, 34, 46}, 52);
  NicheCard(s, 120, 64, {70, 40, 40}, {36, 20, 22}, 52);
  Cell(s, 120, 64, [&](Canvas& c) {
    Board(c, 120, 64, {50, 70, 50}, {28, 40, 30});
    s.Text(c, "+", 60, 44, Align::kCentre, kBanner);
  });
  Card(s, 120, 64, {36, 34, 38}, {22, 20, 24});
  Card(s, 220, 50, {92, 80, 74}, {46, 40, 44});
  s.Filler();
  Cell(s, 124, 72, [](Canvas& c) {
    Ring(c, 124, 72);
    IconHeart(c, 62, 6, 10);
  });
  // Both cost cards mark chest, funds and essence columns at x 13, 75 and 133 for the numbers the
  // game prints.
  CostCard(s, 180, 62, {70, 62, 56}, {40, 36, 34}, 0, {{0, 13}, {1, 75}, {2, 133}});
  CostCard(s, 180, 62, {56, 62, 80}, {32, 36, 48}, 0, {{0, 13}, {1, 75}, {2, 133}});
  Card(s, 180, 62, {36, 34, 38}, {22, 20, 24});
  Card(s, 220, 50, {92, 80, 74}, {46, 40, 44});
  s.Filler();
  Card(s, 376, 146, {60, 56, 64}, {32, 30, 38});
  // The 62 px niche holds the trap's picture, so the funds and essence icons start to its right.
  CostCard(s, 436, 74, {70, 62, 56}, {40, 36, 34}, 62, {{1, 108}, {2, 166}});
  // A locked trap: its unlock price in Funds and Essence, each with its icon.
  CostCard(s, 436, 74, {40, 38, 42}, {24, 22, 26}, 0, {{1, 169}, {2, 276}});
  Card(s, 436, 130, {46, 42, 48}, {28, 26, 30});
  Cell(s, 28, 22, [](Canvas& c) { IconChest(c, 14, 11, 22); });
  Cell(s, 28, 22, [](Canvas& c) { IconCoins(c, 14, 11, 20); });
  Cell(s, 28, 22, [](Canvas& c) { IconCrystal(c, 14, 11, 20); });
  Cell(s, 40, 40, [](Canvas& c) { IconArrow(c, 20, 20, 32, true); });
  Cell(s, 40, 40, [](Canvas& c) { IconArrow(c, 20, 20, 32, false); });
  Cell(s, 16, 16, [](Canvas& c) { IconStar(c, 8, 8, 15, kGold); });
  Cell(s, 16, 16, [](Canvas& c) { IconStar(c, 8, 8, 15, {200, 206, 220}); });
  Cell(s, 12, 14, [](Canvas& c) {
    c.FillRect(1, 0, 2, 14, kIronDark);
    c.FillPolygon({{3, 0}, {12, 3}, {3, 7}}, {230, 60, 50});
  });
  Cell(s, 32, 32, [](Canvas& c) {
    c.FillRect(8, 3, 3, 28, kIronDark);
    c.FillPolygon({{11, 3}, {30, 9}, {11, 17}}, {230, 60, 50});
  });
  Cell(s, 32, 32, [](Canvas& c) {  // details: a magnifier
    c.FillEllipse(13, 13, 10, 10, kGold);
    c.FillEllipse(13, 13, 7, 7, {150, 200, 230});
    c.Line(20, 20, 29, 29, 4, {110, 70, 40});
  });
  Cell(s, 16, 16, [&](Canvas& c) {
    c.FillEllipse(8, 8, 7.5f, 7.5f, {230, 60, 40});
    s.Text(c, "!", 8, 13, Align::kCentre, kSmall);
  });
  Cell(s, 32, 32, [](Canvas& c) { IconHeart(c, 16, 16, 28); });
  Cell(s, 64, 48, [&](Canvas& c) { s.Text(c, "+", 32, 40, Align::kCentre, kBanner); });
  Cell(s, 64, 48, [&](Canvas& c) { s.Text(c, "=", 32, 40, Align::kCentre, kBanner); });
  Cell(s, 48, 44, [](Canvas& c) {
    IconStairs(c, 22, 24, 34);
    IconStar(c, 38, 10, 14, kGold);
  });
  Cell(s, 16, 16, [](Canvas& c) { IconStar(c, 8, 8, 15, {255, 120, 60}); });
  Cell(s, 48, 44, [](Canvas& c) {  // music note
    c.FillEllipse(16, 34, 7, 5, kGold);
    c.FillEllipse(34, 30, 7, 5, kGold);
    c.FillRect(21, 6, 3, 28, kGold);
    c.FillRect(39, 2, 3, 28, kGold);
    c.FillPolygon({{21, 6}, {42, 2}, {42, 8}, {21, 12}}, kGoldLight);
  });
  // The small figures are added here, and their cells take the indices after the music note. A
  // failure stops the sheet before any later cells are added.
  if (!AddSmallFigures(s, input.assets, error)) return false;
  Cell(s, 14, 14, [](Canvas& c) {
    c.FillEllipse(7, 7, 7, 7, {60, 20, 10});
    Flame(c, 7, 8, 6);
  });
  Cell(s, 14, 14, [](Canvas& c) {
    c.FillEllipse(7, 7, 7, 7, {20, 40, 80});
    Snowflake(c, 7, 7, 5);
  });
  Cell(s, 14, 14, [](Canvas& c) {
    c.FillEllipse(7, 7, 7, 7, {40, 20, 40});
    IconSkull(c, 7, 8, 11);
  });
  // The caption IDs resolve in the current CaptionLanguage scope, so each language's sheet gets
  // its own banner words.
  Banner(s, "banner.next-stage", 288);
  Banner(s, "banner.fallen", 341);
  Banner(s, "banner.record", 341);
  // The count guards the fixed cell layout: any cell added or dropped above makes the whole sheet
  // fail instead of shifting indices silently.
  if (s.count() != 138) {
    error = "main.v12 has " + std::to_string(s.count()) + " cells instead of 138";
    return false;
  }
  return s.Finish(bytes, error);
}

bool Make(const GeneratorInput& input, std::vector<DataFile>& out, std::string& error) {
  for (int language : kArtLanguages) {
    // Each language gets its own scope while its sheet is drawn. captions.ok then reports any
    // unknown caption ID that fell back to "?id", and that fails the build.
    const CaptionLanguage captions(input.assets, language);
    std::vector<uint8_t> bytes;
    if (!MakeSheet(input, bytes, error) || !captions.ok(error)) return false;
    out.push_back({LanguagePicturePath("DATA\\main.v12", language), std::move(bytes)});
  }
  return true;
}

// The figure model and the caption table are read while drawing, so they are listed along with the
// fonts.
std::vector<std::filesystem::path> Inputs(const std::filesystem::path& assets) {
  std::vector<std::filesystem::path> inputs = ArtFontInputs();
  inputs.push_back(assets / kFigureModelSource);
  inputs.push_back(assets / kCaptionSource);
  return inputs;
}

const bool registered = RegisterGenerator({"main-sheet", 9, 0, Inputs, Make});

}  // namespace
