/*
 * Draws the interface icons onto a Canvas, sizing every part from s around the centre (cx, cy).
 * Seven of them (arrow, skull, spikes, pick, star, heart, gear) give Lit a shape lambda, which Lit
 * calls with an offset, a scale k, a colour and an alpha to draw a dark rim, the body and a faint
 * highlight from one geometry. The other seven draw an ink copy one or two pixels down and right
 * before the body. Within each function the call order decides what lies on top.
 */
#include "tools/databuild/art/icons.h"

#include <cmath>

using namespace art;

namespace {

constexpr float kPi = 3.14159265f;

// A shape drawn three times: dark rim, body, and a highlight shifted toward
// the light (top left).
template <typename Shape>
void Lit(Rgb body, Rgb light, Shape shape) {
  // The rim is one pixel down right and 15% larger, in ink at 0.85, so a dark edge shows all round
  // and wider on the lower right. The highlight pass is 70% size, shifted 0.6 toward the top left,
  // at alpha 0.45.
  shape(1.0f, 1.0f, 1.15f, kInk, 0.85f);
  shape(0.0f, 0.0f, 1.0f, body, 1.0f);
  shape(-0.6f, -0.6f, 0.7f, light, 0.45f);
}

}  // namespace

void IconArrow(Canvas& c, float cx, float cy, float s, bool up) {
  // d flips the shape, so for up the tip is at cy - h. With s = 20 the tip is 10 above the centre,
  // the barbs reach 10 to each side at cy, and the 8-wide shaft runs 10 below.
  const float d = up ? -1.0f : 1.0f;
  Lit(kGold, kGoldLight, [&](float ox, float oy, float k, Rgb col, float a) {
    const float h = s * 0.5f * k, w = s * 0.5f * k;
    c.FillPolygon({{cx + ox, cy + oy + d * h},
                   {cx + ox + w, cy + oy},
                   {cx + ox + w * 0.4f, cy + oy},
                   {cx + ox + w * 0.4f, cy + oy - d * h},
                   {cx + ox - w * 0.4f, cy + oy - d * h},
                   {cx + ox - w * 0.4f, cy + oy},
                   {cx + ox - w, cy + oy}},
                  col, a);
  });
}

void IconSkull(Canvas& c, float cx, float cy, float s) {
  // With s = 30, r is 10.2. The sockets sit about 3.9 either side of cx, and each horn tip is 15.3
  // out and 15.3 above.
  const float r = s * 0.34f;
  // Horns first, behind the head.
  for (int side = -1; side <= 1; side += 2) {
    const float sx = static_cast<float>(side);
    c.FillPolygon({{cx + sx * r * 0.5f, cy - r * 0.6f},
                   {cx + sx * r * 1.5f, cy - r * 1.5f},
                   {cx + sx * r * 1.05f, cy - r * 0.2f}},
                  {150, 40, 30});
  }
  Lit(kBone, {255, 250, 236}, [&](float ox, float oy, float k, Rgb col, float a) {
    c.FillEllipse(cx + ox, cy + oy - r * 0.15f, r * k, r * 0.9f * k, col, a);
    c.FillRect(static_cast<int>(cx + ox - r * 0.5f), static_cast<int>(cy + oy + r * 0.4f),
               static_cast<int>(r * k), static_cast<int>(r * 0.6f), col, a);
  });
  c.FillEllipse(cx - r * 0.38f, cy, r * 0.25f, r * 0.28f, {40, 6, 6});
  c.FillEllipse(cx + r * 0.38f, cy, r * 0.25f, r * 0.28f, {40, 6, 6});
  c.FillEllipse(cx - r * 0.38f, cy, r * 0.09f, r * 0.09f, {255, 80, 40});
  c.FillEllipse(cx + r * 0.38f, cy, r * 0.09f, r * 0.09f, {255, 80, 40});
  c.FillPolygon({{cx, cy + r * 0.3f}, {cx - r * 0.12f, cy + r * 0.5f}, {cx + r * 0.12f, cy + r * 0.5f}}, kInk);
}

void IconChest(Canvas& c, float cx, float cy, float s) {
  // Sizes are whole pixels. With s = 32, w is 28 and h is 19, so the lid is the top 7 rows (19 * 2
  // / 5 in integer division) and the body is the other 12. The straps then sit at x + 5 and x +
  // 21.
  const int w = static_cast<int>(s * 0.9f), h = static_cast<int>(s * 0.62f);
  const int x = static_cast<int>(cx) - w / 2, y = static_cast<int>(cy) - h / 2;
  c.FillRect(x + 1, y + 1, w + 1, h + 1, kInk, 0.8f);
  c.VerticalGradient(x, y, w, h * 2 / 5, {150, 92, 46}, {104, 60, 30});
  c.VerticalGradient(x, y + h * 2 / 5, w, h - h * 2 / 5, {124, 74, 36}, {74, 42, 22});
  c.Outline(x, y, w, h, kInk);
  c.FillRect(x, y + h * 2 / 5 - 1, w, 2, kGold);
  c.FillRect(x + w / 5, y, 2, h, kGold);
  c.FillRect(x + w - w / 5 - 2, y, 2, h, kGold);
  c.FillRect(x + w / 2 - 2, y + h * 2 / 5 - 2, 4, 6, kGoldLight);
  c.Bevel(x + 1, y + 1, w - 2, h - 2, 1, 0.8f);
}

void IconSpikes(Canvas& c, float cx, float cy, float s) {
  const float base = cy + s * 0.32f;
  c.FillRect(static_cast<int>(cx - s * 0.48f), static_cast<int>(base), static_cast<int>(s * 0.96f), 4, kIronDark);
  // Five spikes 0.2 s apart, centred on cx, rise from base, which is the top of the 4-pixel plate.
  // Even spikes are 0.62 s tall and odd ones 0.78 s, so the second and fourth stand highest.
  for (int i = 0; i < 5; ++i) {
    const float x = cx - s * 0.4f + i * s * 0.2f;
    const float tip = base - s * (i % 2 == 0 ? 0.62f : 0.78f);
    Lit({176, 180, 190}, {250, 250, 255}, [&](float ox, float oy, float k, Rgb col, float a) {
      c.FillPolygon({{x + ox, tip + oy}, {x + ox + s * 0.085f * k, base + oy}, {x + ox - s * 0.085f * k, base + oy}},
                    col, a);
    });
  }
  c.FillRect(static_cast<int>(cx - s * 0.48f), static_cast<int>(base) + 1, static_cast<int>(s * 0.96f), 1,
             {150, 30, 20}, 0.8f);
}

void IconPick(Canvas& c, float cx, float cy, float s) {
  c.Line(cx - s * 0.38f + 1, cy + s * 0.4f + 1, cx + s * 0.2f + 1, cy - s * 0.2f + 1, s * 0.12f, kInk);
  c.Line(cx - s * 0.38f, cy + s * 0.4f, cx + s * 0.2f, cy - s * 0.2f, s * 0.1f, {150, 100, 56});
  Lit({168, 172, 182}, {255, 255, 255}, [&](float ox, float oy, float k, Rgb col, float a) {
    const float hx = cx + s * 0.16f + ox, hy = cy - s * 0.16f + oy;
    c.FillPolygon({{hx - s * 0.42f * k, hy - s * 0.05f},
                   {hx - s * 0.1f, hy - s * 0.24f * k},
                   {hx + s * 0.24f * k, hy - s * 0.36f * k},
                   {hx + s * 0.34f * k, hy + s * 0.02f},
                   {hx + s * 0.2f, hy - s * 0.16f},
                   {hx - s * 0.06f, hy - s * 0.08f}},
                  col, a);
  });
}

void IconStairs(Canvas& c, float cx, float cy, float s) {
  const int steps = 4;
  const float w = s * 0.9f, h = s * 0.8f;
  const float x0 = cx - w / 2, y0 = cy + h / 2;
  // Steps go bottom up. Step i starts i quarters of w from the left, runs to the right edge, and
  // tops out i + 1 quarters of h up. With s = 40 each step is 8 rows tall and the widths are 36,
  // 27, 18 and 9.
  for (int i = 0; i < steps; ++i) {
    const int x = static_cast<int>(x0 + i * w / steps);
    const int top = static_cast<int>(y0 - (i + 1) * h / steps);
    const int sw = static_cast<int>(w - i * w / steps);
    c.FillRect(x + 1, top + 1, sw, static_cast<int>(h / steps), kInk, 0.8f);
    c.VerticalGradient(x, top, sw, static_cast<int>(h / steps), {186, 170, 146}, {112, 98, 84});
    c.FillRect(x, top, sw, 1, {240, 226, 200});
  }
}

void IconScroll(Canvas& c, float cx, float cy, float s) {
  const int w = static_cast<int>(s * 0.7f), h = static_cast<int>(s * 0.8f);
  const int x = static_cast<int>(cx) - w / 2, y = static_cast<int>(cy) - h / 2;
  c.FillRect(x + 2, y + 2, w, h, kInk, 0.7f);
  c.VerticalGradient(x, y, w, h, {236, 220, 180}, {190, 162, 116});
  c.FillEllipse(static_cast<float>(x + w / 2), static_cast<float>(y), w * 0.6f, 3, {160, 120, 70});
  c.FillEllipse(static_cast<float>(x + w / 2), static_cast<float>(y + h), w * 0.6f, 3, {160, 120, 70});
  // Lines start 6 below the top and are (h - 10) / 4 apart. With s = 40 (w 28, h 32) they fall on
  // rows 6, 11, 16 and 21, and are 20 and 15 wide in turn.
  for (int i = 0; i < 4; ++i) c.FillRect(x + 4, y + 6 + i * (h - 10) / 4, w - 8 - (i % 2) * 5, 2, {90, 60, 40});
}

void IconClock(Canvas& c, float cx, float cy, float s) {
  const float r = s * 0.45f;
  c.FillEllipse(cx + 1, cy + 1, r, r, kInk);
  c.FillEllipse(cx, cy, r, r, kGold);
  c.FillEllipse(cx, cy, r - 2, r - 2, {236, 224, 196});
  for (int i = 0; i < 12; ++i) {
    // Using sin for x and minus cos for y puts i = 0 at the top and steps clockwise, 30 degrees at
    // a time, on radius r - 4.
    const float a = i * kPi / 6;
    c.FillEllipse(cx + std::sin(a) * (r - 4), cy - std::cos(a) * (r - 4), 0.8f, 0.8f, kInk);
  }
  c.Line(cx, cy, cx, cy - r * 0.65f, 1.6f, kInk);
  c.Line(cx, cy, cx + r * 0.45f, cy + r * 0.2f, 1.6f, kInk);
}

void IconCoins(Canvas& c, float cx, float cy, float s) {
  const float r = s * 0.3f;
  for (int i = 0; i < 4; ++i) {
    const float y = cy + s * 0.28f - i * s * 0.12f;
    c.FillEllipse(cx - s * 0.12f + 1, y + 1, r, r * 0.42f, kInk);
    c.FillEllipse(cx - s * 0.12f, y, r, r * 0.42f, i == 3 ? kGoldLight : kGold);
    c.FillEllipse(cx - s * 0.12f, y + 1.5f, r, r * 0.3f, kGoldDark, 0.5f);
  }
  c.FillEllipse(cx + s * 0.22f + 1, cy + s * 0.05f + 1, r, r, kInk);
  c.FillEllipse(cx + s * 0.22f, cy + s * 0.05f, r, r, kGold);
  c.FillEllipse(cx + s * 0.2f, cy + s * 0.03f, r * 0.65f, r * 0.65f, kGoldLight, 0.6f);
}

void IconCrystal(Canvas& c, float cx, float cy, float s) {
  const float w = s * 0.3f, h = s * 0.46f;
  c.FillPolygon({{cx + 1, cy - h + 1}, {cx + w + 1, cy - h * 0.2f + 1}, {cx + 1, cy + h + 1}, {cx - w + 1, cy - h * 0.2f + 1}},
                kInk);
  c.FillPolygon({{cx, cy - h}, {cx + w, cy - h * 0.2f}, {cx, cy + h}, {cx - w, cy - h * 0.2f}}, {150, 70, 220});
  c.FillPolygon({{cx, cy - h}, {cx, cy + h}, {cx - w, cy - h * 0.2f}}, {206, 150, 255});
  c.FillPolygon({{cx, cy - h}, {cx + w * 0.4f, cy - h * 0.2f}, {cx, cy - h * 0.05f}, {cx - w * 0.4f, cy - h * 0.2f}},
                {246, 220, 255}, 0.8f);
}

void IconStar(Canvas& c, float cx, float cy, float s, Rgb colour) {
  auto star = [&](float ox, float oy, float k, Rgb col, float a) {
    std::vector<Point> p;
    for (int i = 0; i < 10; ++i) {
      // Ten vertices alternate between the outer radius 0.5 s and the inner 0.21 s, 36 degrees
      // apart starting from the top. With s = 20 the five points reach 10 and the notches 4.2.
      const float r = (i % 2 == 0 ? s * 0.5f : s * 0.21f) * k;
      const float ang = i * kPi / 5;
      p.push_back({cx + ox + std::sin(ang) * r, cy + oy - std::cos(ang) * r});
    }
    c.FillPolygon(p, col, a);
  };
  Lit(colour, MixRgb(colour, {255, 255, 255}, 0.6f), star);
}

void IconHeart(Canvas& c, float cx, float cy, float s) {
  Lit({214, 40, 50}, {255, 160, 160}, [&](float ox, float oy, float k, Rgb col, float a) {
    const float r = s * 0.26f * k;
    c.FillEllipse(cx + ox - r * 0.9f, cy + oy - r * 0.4f, r, r, col, a);
    c.FillEllipse(cx + ox + r * 0.9f, cy + oy - r * 0.4f, r, r, col, a);
    c.FillPolygon({{cx + ox - r * 1.85f, cy + oy - r * 0.1f}, {cx + ox + r * 1.85f, cy + oy - r * 0.1f},
                   {cx + ox, cy + oy + r * 1.9f}},
                  col, a);
  });
}

void IconGear(Canvas& c, float cx, float cy, float s) {
  Lit({170, 172, 180}, {255, 255, 255}, [&](float ox, float oy, float k, Rgb col, float a) {
    std::vector<Point> p;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
      // Each tooth has four vertices, two on the outer radius and two on the inner, so each of the
      // 8 flat-topped teeth fills half of its 45-degree period. The half-step angle shift centres
      // the first tooth on straight up.
      const float r = (i % 4 < 2 ? s * 0.48f : s * 0.36f) * k;
      const float ang = (i - 0.5f) * 2 * kPi / (teeth * 4);
      p.push_back({cx + ox + std::sin(ang) * r, cy + oy - std::cos(ang) * r});
    }
    c.FillPolygon(p, col, a);
  });
  c.FillEllipse(cx, cy, s * 0.16f, s * 0.16f, {40, 36, 40});
}

void IconSwords(Canvas& c, float cx, float cy, float s) {
  for (int side = -1; side <= 1; side += 2) {
    const float d = static_cast<float>(side);
    const float x0 = cx - d * s * 0.42f, y0 = cy + s * 0.42f, x1 = cx + d * s * 0.4f, y1 = cy - s * 0.4f;
    c.Line(x0 + 1, y0 + 1, x1 + 1, y1 + 1, s * 0.12f, kInk);
    c.Line(x0, y0, x1, y1, s * 0.1f, {200, 204, 214});
    c.Line(x0 + d * s * 0.03f, y0 - s * 0.03f, x1, y1, s * 0.03f, {255, 255, 255}, 0.7f);
    // The guard sits 22% of the way from the hilt end, and its offset (0.12 s, d * 0.12 s) is
    // square to the blade. The grip is drawn last and covers the blade up to the guard.
    const float gx = x0 + (x1 - x0) * 0.22f, gy = y0 + (y1 - y0) * 0.22f;
    c.Line(gx - s * 0.12f, gy - d * s * 0.12f, gx + s * 0.12f, gy + d * s * 0.12f, s * 0.08f, kGold);
    c.Line(x0, y0, gx, gy, s * 0.08f, {110, 60, 30});
  }
}
