/*
 * Draws ellipse outlines, unit shadows, the button highlight and gauge bars onto RGB555 surfaces,
 * each clipped to a given rectangle. The ellipse routines walk one quadrant of angles through
 * CosTable and SinTable, or cos and sin for large radii, and mirror each point into four
 * quadrants. The shadow remaps horizontal spans through ShadowTable instead of plotting single
 * pixels.
 */
#include "render/primitives.h"

#include <algorithm>
#include <cmath>

#include "render/area.h"
#include "render/colour.h"
#include "render/colour_tables.h"
#include "render/renderer.h"

const Pixel* ShadowTable = nullptr;

namespace {
// Uses 64 bits so that clip.x + width and far-off coordinates cannot overflow.
bool Inside(const Surface& clip, int64_t x, int64_t y) {
  return x >= clip.x && x < int64_t{clip.x} + clip.width && y >= clip.y &&
         y < int64_t{clip.y} + clip.height;
}
}  // namespace

void DrawEllipse(const Surface& dst, const Surface& clip, int cx, int cy, int rx, int ry,
                 Pixel colour, float opacity) {
  const int64_t x = cx, y = cy;
  if (x + rx < clip.x || y + ry < clip.y || x - rx >= int64_t{clip.x} + clip.width ||
      y - ry >= int64_t{clip.y} + clip.height)
    return;
  const bool solid = opacity == 1.0f;
  // For example, opacity 0.25 gives a blend weight of 0.75 * 256 = 192, clamped to 0..256.
  const uint32_t weight = static_cast<uint32_t>(std::clamp(static_cast<int>((1 - opacity) * 256), 0, 256));
  const auto plot = [&](int64_t px, int64_t py) {
    if (!Inside(clip, px, py)) return;
    Pixel& d = dst.pixels[py * dst.width + px];
    d = solid ? colour : BlendColour(d, red8(colour), green8(colour), blue8(colour), weight);
  };
  bool first = true;
  int64_t lastT = 0, lastV = 0;
  const auto point = [&](float c, float s) {
    const int64_t t = static_cast<int64_t>(c * static_cast<float>(rx));
    const int64_t v = static_cast<int64_t>(s * static_cast<float>(ry));
    // Skips a point equal to the previous one, so neighbouring angles that truncate to the same
    // offsets do not blend a pixel twice.
    if (!first && t == lastT && v == lastV) return;
    first = false;
    lastT = t;
    lastV = v;
    // The left and upper halves are offset by one pixel, so the mirrored quadrants meet without
    // sharing a row or column.
    plot(x - t - 1, y - v - 1);
    plot(x - t - 1, y + v);
    plot(x + t, y - v - 1);
    plot(x + t, y + v);
  };
  const int r = std::max(rx, ry);
  if (r <= 100) {
    // Fewer table entries for small ellipses, whose points would repeat.
    const int step = r < 36 ? 3 : r <= 50 ? 2 : 1;
    for (int i = 1; i <= 157; i += step) point(CosTable[i], SinTable[i]);
  } else {
    // Takes about r * pi/2 steps, roughly one per pixel of arc, with angle j / r radians covering
    // the first quadrant.
    const int steps = static_cast<int>(static_cast<float>(r) * 1.5707964f);
    for (int j = 1; j <= steps; ++j) {
      const float a = static_cast<float>(j) / static_cast<float>(r);
      point(std::cos(a), std::sin(a));
    }
  }
}

void DrawShadowEllipse(const Surface& dst, int cx, int cy) {
  if (!ShadowTable) return;
  const Surface& clip = MapView;
  if (int64_t{cx} + 9 <= clip.x || int64_t{cy} + 6 <= clip.y ||
      int64_t{cx} - 9 >= int64_t{clip.x} + clip.width || int64_t{cy} - 6 >= int64_t{clip.y} + clip.height)
    return;
  int lastH = -1;
  for (int i = 1; i <= 157; i += 3) {
    // Each half-height h gives one row of half-width l at cy - h - 1 and at cy + h. A row
    // repeating the previous h is skipped so it is not remapped twice.
    const int h = static_cast<int>(SinTable[i] * 6);
    if (h == lastH) continue;
    lastH = h;
    const int l = static_cast<int>(CosTable[i] * 9);
    RemapRect(dst, clip, cx - l - 1, cy - h - 1, 2 * l + 2, 1, ShadowTable);
    RemapRect(dst, clip, cx - l - 1, cy + h, 2 * l + 2, 1, ShadowTable);
  }
}

void DrawButtonGlow(const Surface& dst, const Rect& box, int state, uint32_t animTicks) {
  if (state == 1 || state == 2) return;
  const uint32_t t = (animTicks / 2) % 16;
  // When hovered, opacity is a triangle wave: t advances every two ticks through 0..15, giving 0,
  // 1/16 ... 8/16 and back down.
  const float opacity = state == 3 ? static_cast<float>(t < 8 ? t : 16 - t) * 0.0625f : 0.5f;
  BlendRect(dst, box.x + 1, box.y + 1, box.width - 2, box.height - 2, 250, 240, 120, opacity);
  DrawFrameRect(dst, dst, box.x, box.y, box.width, box.height, 0x7FCF);
}

void DrawGauge(const Surface& dst, const Surface& clip, const Rect& box, int value, int maximum,
               int fillColour, int backColour, int frameColour) {
  if (maximum <= 0) return;
  // For example, value 3 of maximum 4 on a 100-wide bar fills 75 pixels.
  const int filled = static_cast<int>(
      std::clamp<int64_t>(int64_t{value} * box.width / maximum, 0, std::max(box.width, 0)));
  if (backColour >= 0)
    FillRect(dst, clip, box.x + filled, box.y, box.width - filled, box.height, static_cast<Pixel>(backColour));
  if (fillColour >= 0) FillRect(dst, clip, box.x, box.y, filled, box.height, static_cast<Pixel>(fillColour));
  if (frameColour >= 0)
    DrawFrameRectVisible(dst, clip, box.x - 1, box.y - 1, box.width + 2, box.height + 2,
                         static_cast<Pixel>(frameColour));
}
