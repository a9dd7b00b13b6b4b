// "DATA\curs.v12": the click flash, the animated pointer (hot spot at
// (102, 96)), the "continue" pointer and prompt, and the keyboard-focus arrow.
#include <cmath>

#include "tools/databuild/art/art_fonts.h"
#include "tools/databuild/art/icons.h"
#include "tools/databuild/art/sheet_maker.h"
#include "tools/databuild/generator.h"

using namespace art;

namespace {

constexpr float kPi = 3.14159265f;

// An arrow pointer whose tip is at (x, y), pointing up and to the left.
void Pointer(Canvas& c, float x, float y, float s) {
  // Seven corners starting at the tip and running down the left edge, round the tail and up the
  // right. Every point scales with s from the tip.
  const std::vector<Point> shape = {{x, y},
                                    {x + s * 0.12f, y + s * 0.95f},
                                    {x + s * 0.34f, y + s * 0.66f},
                                    {x + s * 0.62f, y + s * 0.98f},
                                    {x + s * 0.8f, y + s * 0.82f},
                                    {x + s * 0.5f, y + s * 0.52f},
                                    {x + s * 0.88f, y + s * 0.36f}};
  std::vector<Point> rim;
  // The rim is the same outline moved 1.5 px down and right and filled first. Ink then shows only
  // on the lower right, matching light from the top left.
  for (Point p : shape) rim.push_back({p.x + 1.5f, p.y + 1.5f});
  c.FillPolygon(rim, kInk);
  c.FillPolygon(shape, kGold);
  // The highlight covers the tip and the left edge up to an inner point at (0.2 s, 0.3 s).
  c.FillPolygon({shape[0], shape[1], shape[2], {x + s * 0.2f, y + s * 0.3f}}, kGoldLight, 0.8f);
}

bool Make(const GeneratorInput&, std::vector<DataFile>& out, std::string& error) {
  SheetMaker s;
  {
    Canvas c(74, 60);
    // Three rings of radius 12, 20 and 28, each made of 64 dots, squashed to 0.8 in height and
    // fading from coverage 1 to 0.6. The outer ring reaches x 9 to 65 and y about 7.6 to 52.4 in
    // the 74 × 60 cell.
    for (int ring = 0; ring < 3; ++ring) {
      const float r = 12.0f + ring * 8.0f;
      for (int a = 0; a < 64; ++a) {
        const float t = a * 2 * kPi / 64;
        c.FillEllipse(37 + std::cos(t) * r, 30 + std::sin(t) * r * 0.8f, 1.4f, 1.4f, {255, 210, 120}, 1.0f - ring * 0.2f);
      }
    }
    s.Add(c);
  }
  for (int frame = 0; frame < 8; ++frame) {
    Canvas c(136, 132);
    // A trail of sparks circling up-left of the hot spot.
    for (int k = 0; k < 4; ++k) {
      // Each frame turns the trail by an eighth of a circle, and the sparks sit a quarter turn
      // apart (k × 2 steps). Outer sparks sit farther up-left of (96, 90) and shrink from 3 to 1.5
      // px.
      const float t = (frame + k * 2) * 2 * kPi / 8;
      const float r = 8.0f + 4.0f * k;
      c.FillEllipse(96 - r + std::cos(t) * 5, 90 - r + std::sin(t) * 5, 3.0f - k * 0.5f, 3.0f - k * 0.5f,
                    {255, 220, 140}, 1);
    }
    // The tip is drawn at (102, 96), the hot spot, so the sparks circle behind it.
    Pointer(c, 102, 96, 34);
    s.Add(c);
  }
  s.FillTo(11);
  {
    Canvas c(48, 48);
    Pointer(c, 33, 25, 20);
    IconArrow(c, 20, 38, 14, false);
    s.Add(c);
  }
  {
    Canvas c(64, 40);
    IconArrow(c, 32, 20, 34, false);
    s.Add(c);
  }
  s.FillTo(23);
  for (int frame = 0; frame < 8; ++frame) {
    Canvas c(48, 24);
    // The arrow sways ±4 px over eight frames: dx is 0 in frame 0, 4 in frame 2 and −4 in frame 6.
    const float dx = 4.0f * std::sin(frame * 2 * kPi / 8);
    // The ink copy lies 1 px right and down of the gold one, and the highlight fills only the gold
    // arrow's upper half.
    c.FillPolygon({{8 + dx, 4}, {40 + dx, 12}, {8 + dx, 20}, {16 + dx, 12}}, kInk);
    c.FillPolygon({{7 + dx, 3}, {38 + dx, 11}, {7 + dx, 19}, {15 + dx, 11}}, kGold);
    c.FillPolygon({{7 + dx, 3}, {38 + dx, 11}, {15 + dx, 11}}, kGoldLight);
    s.Add(c);
  }
  std::vector<uint8_t> bytes;
  if (!s.Finish(bytes, error)) return false;
  out.push_back({"DATA\\curs.v12", std::move(bytes)});
  return true;
}

std::vector<std::filesystem::path> Inputs(const std::filesystem::path&) { return ArtFontInputs(); }

const bool registered = RegisterGenerator({"cursors", 1, 0, Inputs, Make});

}  // namespace
