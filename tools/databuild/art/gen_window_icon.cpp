// The game's emblem as the window and desktop icon: "DATA\icon32.png",
// "DATA\icon64.png" (the window's) and "DATA\icon256.png" (for the desktop
// entry). An iron plate with a gold rim framing a stone archway, the
// dungeon's mouth, with the treasure box glowing inside; each size is drawn
// at its own scale, the smallest without the fine stonework.
#include <algorithm>
#include <cmath>
#include <string>

#include "render/png_io.h"
#include "tools/databuild/art/art_fonts.h"
#include "tools/databuild/art/icons.h"
#include "tools/databuild/generator.h"

using namespace art;

namespace {

constexpr float kPi = 3.14159265f;

// A square with round corners, inset from the canvas edge.
std::vector<Point> RoundedSquare(float inset, float size, float radius) {
  std::vector<Point> points;
  const float lo = inset + radius, hi = size - inset - radius;
  const Point centres[] = {{hi, hi}, {lo, hi}, {lo, lo}, {hi, lo}};
  for (int corner = 0; corner < 4; ++corner)
    for (int step = 0; step <= 8; ++step) {
      const float a = (corner + step / 8.0f) * kPi / 2;
      points.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
    }
  return points;
}

// An opening with straight sides from `bottom` up to the spring line and a
// round head.
std::vector<Point> Arch(float cx, float spring, float bottom, float halfWidth) {
  std::vector<Point> points = {{cx - halfWidth, bottom}};
  for (int step = 0; step <= 16; ++step) {
    const float a = kPi + step * kPi / 16;
    points.push_back({cx + halfWidth * std::cos(a), spring + halfWidth * std::sin(a)});
  }
  points.push_back({cx + halfWidth, bottom});
  return points;
}

// Warm light that lands only on what is already drawn, so it never spills
// past the plate's edge into the icon's transparent corners.
void LightInside(Canvas& c, float cx, float cy, float radius, Rgb colour, float strength) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      if (d < 1 && c.AlphaAt(x, y) > 0.99f) c.Blend(x, y, colour, strength * (1 - d) * (1 - d));
    }
}

void DrawEmblem(Canvas& c) {
  const float size = static_cast<float>(c.width());
  const float u = size / 64;  // drawn on a 64-unit grid
  const bool fine = c.width() >= 64;
  const int plate = static_cast<int>(std::lround(2 * u));

  // The plate: black rim, worn gold, then iron lit from the top left.
  c.FillPolygon(RoundedSquare(1 * u, size, 11 * u), kInk);
  c.FillPolygon(RoundedSquare(2 * u, size, 10 * u), kGoldDark);
  c.FillPolygon(RoundedSquare(2.6f * u, size, 9.4f * u), kGold);
  c.FillPolygon(RoundedSquare(4.2f * u, size, 8 * u), kInk);
  Canvas body(c.width(), c.height());
  body.FillPolygon(RoundedSquare(5 * u, size, 7 * u), kIronLight);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      c.Blend(x, y, MixRgb(kIronLight, kIronDark, (y + 0.5f) / size), body.AlphaAt(x, y));
  if (fine) c.Texture(plate, plate, c.width() - 2 * plate, c.height() - 2 * plate, 0.16f, 6 * u, 64);

  // The archway: stone blocks round a dark mouth with a floor of light.
  const float cx = 32 * u, spring = 30 * u, bottom = 55 * u;
  c.FillPolygon(Arch(cx + 0.8f * u, spring + 0.8f * u, bottom, 18.5f * u), kInk, 0.8f);
  c.FillPolygon(Arch(cx, spring, bottom, 18 * u), {118, 110, 104});
  c.FillPolygon(Arch(cx - 0.6f * u, spring - 0.6f * u, bottom, 16.4f * u), {150, 142, 132}, 0.5f);
  if (fine) {
    c.Texture(static_cast<int>(cx - 18 * u), static_cast<int>(spring - 18 * u), static_cast<int>(36 * u),
              static_cast<int>(bottom - spring + 18 * u), 0.22f, 3 * u, 7);
    // Joints between the blocks, radiating from the head's centre.
    for (int i = 0; i <= 6; ++i) {
      const float a = kPi + i * kPi / 6;
      c.Line(cx + 11 * u * std::cos(a), spring + 11 * u * std::sin(a), cx + 18 * u * std::cos(a),
             spring + 18 * u * std::sin(a), 0.7f * u, kInk, 0.7f);
    }
    for (float y = spring + 6 * u; y < bottom - 2 * u; y += 6 * u)
      for (int side = -1; side <= 1; side += 2)
        c.Line(cx + side * 11 * u, y, cx + side * 18 * u, y, 0.7f * u, kInk, 0.7f);
  }
  c.FillPolygon(Arch(cx, spring, bottom, 11 * u), {10, 7, 9});
  // A gold keystone crowns the arch.
  c.FillPolygon({{cx, spring - 20 * u}, {cx + 3.4f * u, spring - 15.5f * u}, {cx, spring - 11 * u},
                 {cx - 3.4f * u, spring - 15.5f * u}},
                kInk);
  c.FillPolygon({{cx, spring - 19 * u}, {cx + 2.6f * u, spring - 15.5f * u}, {cx, spring - 12 * u},
                 {cx - 2.6f * u, spring - 15.5f * u}},
                kGold);
  c.FillPolygon({{cx, spring - 19 * u}, {cx - 2.6f * u, spring - 15.5f * u}, {cx, spring - 15.5f * u}},
                kGoldLight, 0.8f);

  // The treasure box on the threshold, and its light.
  c.FillRect(static_cast<int>(cx - 11 * u), static_cast<int>(bottom - 2 * u), static_cast<int>(22 * u),
             static_cast<int>(2 * u), {64, 50, 40});
  LightInside(c, cx, bottom - 8 * u, 16 * u, {255, 170, 70}, 0.55f);
  IconChest(c, cx, bottom - 7.5f * u, 18 * u);
  LightInside(c, cx, bottom - 10 * u, 7 * u, {255, 230, 150}, 0.35f);
}

bool Make(const GeneratorInput&, std::vector<DataFile>& out, std::string& error) {
  for (int size : {32, 64, 256}) {
    Canvas canvas(size, size);
    DrawEmblem(canvas);
    const RgbaPicture picture = canvas.ToRgba();
    std::vector<uint8_t> png;
    if (EncodePng(size, size, picture.rgba.data(), 4, png, error) != 0) return false;
    out.push_back({"DATA\\icon" + std::to_string(size) + ".png", std::move(png)});
  }
  return true;
}

std::vector<std::filesystem::path> Inputs(const std::filesystem::path&) { return ArtFontInputs(); }

const bool registered = RegisterGenerator({"window-icon", 1, 0, Inputs, Make});

}  // namespace
