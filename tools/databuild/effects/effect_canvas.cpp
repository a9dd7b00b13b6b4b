/*
 * Paints effect art into two float buffers. light_ sums soft glows and streaks, while solid_
 * together with covered_ records opaque shapes, where the last shape painted over a pixel wins.
 * The picture methods convert the buffers into 128 x 128 RGBA cells: light pixels below a floor
 * stay transparent, and solid pixels are opaque only where something was covered. Converting does
 * not reset the canvas, so all painting for a cell is done first.
 */
#include "tools/databuild/effects/effect_canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds half up and saturates. For example, 0.5 gives 127.5 + 0.5 = 128, and any value above 1
// gives 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); }

// Projects the point onto the segment and clamps t to its ends. A zero-length segment gives the
// distance to (x0, y0).
float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len2 = dx * dx + dy * dy;
  const float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - x0 - t * dx, py - y0 - t * dy);
}

}  // namespace

// Mixes the three inputs with multiplies and xor-shifts, keeps the low 16 bits and divides by
// 65535. The result is 0..1 inclusive and depends only on the inputs.
float EffectNoise(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

EffectCanvas::EffectCanvas()
    : light_(kEffectCell * kEffectCell * 3, 0.0f),
      solid_(kEffectCell * kEffectCell * 3, 0.0f),
      covered_(kEffectCell * kEffectCell, 0) {}

void EffectCanvas::Glow(float x, float y, float radius, const EffectColour& colour, float strength) {
  if (radius <= 0 || strength <= 0) return;
  // Beyond 2.2 radii the falloff exp(-4.84) is about 0.008 of strength, so farther pixels are
  // skipped. The loop bounds clamp to the cell, so a glow near or past the edge is cut off rather
  // than wrapping.
  const int reach = static_cast<int>(std::ceil(radius * 2.2f));
  for (int py = std::max(0, static_cast<int>(y) - reach); py <= std::min(kEffectCell - 1, static_cast<int>(y) + reach); ++py) {
    for (int px = std::max(0, static_cast<int>(x) - reach); px <= std::min(kEffectCell - 1, static_cast<int>(x) + reach); ++px) {
      // Distances are measured from pixel centres, hence the 0.5 offsets.
      const float dx = px + 0.5f - x, dy = py + 0.5f - y;
      const float k = strength * std::exp(-(dx * dx + dy * dy) / (radius * radius));
      float* out = &light_[(py * kEffectCell + px) * 3];
      // Additive, so overlapping glows can sum past 1. ToByte saturates such values when the cell
      // is made.
      for (int c = 0; c < 3; ++c) out[c] += colour[c] * k;
    }
  }
}

void EffectCanvas::Streak(float x0, float y0, float x1, float y1, float width, const EffectColour& colour,
                          float strength) {
  if (width <= 0 || strength <= 0) return;
  const float reach = width * 2.2f;
  // The segment's bounding box is widened by the same 2.2-width reach as Glow and clipped to the
  // cell.
  const int left = std::max(0, static_cast<int>(std::min(x0, x1) - reach));
  const int right = std::min(kEffectCell - 1, static_cast<int>(std::max(x0, x1) + reach));
  const int top = std::max(0, static_cast<int>(std::min(y0, y1) - reach));
  const int bottom = std::min(kEffectCell - 1, static_cast<int>(std::max(y0, y1) + reach));
  for (int py = top; py <= bottom; ++py) {
    for (int px = left; px <= right; ++px) {
      const float d = SegmentDistance(px + 0.5f, py + 0.5f, x0, y0, x1, y1);
      // This uses the same Gaussian falloff as Glow, but on the distance to the whole segment, so
      // the ends are rounded.
      const float k = strength * std::exp(-(d * d) / (width * width));
      float* out = &light_[(py * kEffectCell + px) * 3];
      for (int c = 0; c < 3; ++c) out[c] += colour[c] * k;
    }
  }
}

void EffectCanvas::Star(float x, float y, float size, const EffectColour& colour, float strength) {
  Glow(x, y, size * 0.35f, colour, strength);
  // The two arms are thin streaks across the centre at 0.8 of the glow's strength, each 2 x size
  // long.
  Streak(x - size, y, x + size, y, 0.6f, colour, strength * 0.8f);
  Streak(x, y - size, x, y + size, 0.6f, colour, strength * 0.8f);
}

void EffectCanvas::Disc(float x, float y, float radius, const EffectColour& colour) {
  // The extra pixel of reach makes sure every pixel centre inside the radius is visited.
  const int reach = static_cast<int>(std::ceil(radius)) + 1;
  for (int py = std::max(0, static_cast<int>(y) - reach); py <= std::min(kEffectCell - 1, static_cast<int>(y) + reach); ++py) {
    for (int px = std::max(0, static_cast<int>(x) - reach); px <= std::min(kEffectCell - 1, static_cast<int>(x) + reach); ++px) {
      const float dx = px + 0.5f - x, dy = py + 0.5f - y;
      const float d2 = dx * dx + dy * dy;
      if (d2 > radius * radius) continue;
      // Lit from the upper left, darker toward the rim.
      const float shade = 0.75f + 0.35f * std::clamp(-(dx + dy) / (radius * 1.5f + 0.1f), -1.0f, 1.0f);
      float* out = &solid_[(py * kEffectCell + px) * 3];
      // Assignment rather than addition, so a later disc or triangle hides what it covers.
      for (int c = 0; c < 3; ++c) out[c] = colour[c] * shade;
      covered_[py * kEffectCell + px] = 1;
    }
  }
}

void EffectCanvas::Triangle(float x0, float y0, float x1, float y1, float x2, float y2,
                            const EffectColour& colour) {
  // Twice the signed area. Nearly degenerate triangles are skipped, which also keeps the divisions
  // below away from zero.
  const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
  if (std::fabs(area) < 1e-3f) return;
  const int left = std::max(0, static_cast<int>(std::min({x0, x1, x2})));
  const int right = std::min(kEffectCell - 1, static_cast<int>(std::max({x0, x1, x2})));
  const int top = std::max(0, static_cast<int>(std::min({y0, y1, y2})));
  const int bottom = std::min(kEffectCell - 1, static_cast<int>(std::max({y0, y1, y2})));
  for (int py = top; py <= bottom; ++py) {
    for (int px = left; px <= right; ++px) {
      const float x = px + 0.5f, y = py + 0.5f;
      // Dividing by the signed area makes the weights positive inside for either winding. A pixel
      // centre with any negative weight lies outside.
      const float w0 = ((x1 - x) * (y2 - y) - (x2 - x) * (y1 - y)) / area;
      const float w1 = ((x2 - x) * (y0 - y) - (x0 - x) * (y2 - y)) / area;
      const float w2 = 1.0f - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      float* out = &solid_[(py * kEffectCell + px) * 3];
      for (int c = 0; c < 3; ++c) out[c] = colour[c];
      covered_[py * kEffectCell + px] = 1;
    }
  }
}

// A pixel whose brightest channel is below floor stays transparent black; every other pixel is
// opaque, with each channel raised to at least minimum. For example, with minimum 110/255, (0.3,
// 0.1, 0) becomes bytes (77, 110, 110).
RgbaPicture EffectCanvas::LightPicture(float floor, float minimum) const {
  RgbaPicture picture;
  picture.width = picture.height = kEffectCell;
  picture.rgba.assign(kEffectCell * kEffectCell * 4, 0);
  for (int i = 0; i < kEffectCell * kEffectCell; ++i) {
    const float* in = &light_[i * 3];
    if (std::max({in[0], in[1], in[2]}) < floor) continue;
    for (int c = 0; c < 3; ++c) picture.rgba[i * 4 + c] = ToByte(std::max(in[c], minimum));
    picture.rgba[i * 4 + 3] = 255;
  }
  return picture;
}

RgbaPicture EffectCanvas::BiasedPicture(float floor, const std::array<int, 3>& bias) const {
  RgbaPicture picture;
  picture.width = picture.height = kEffectCell;
  picture.rgba.assign(kEffectCell * kEffectCell * 4, 0);
  for (int i = 0; i < kEffectCell * kEffectCell; ++i) {
    const float* in = &light_[i * 3];
    if (std::max({in[0], in[1], in[2]}) < floor) continue;
    for (int c = 0; c < 3; ++c) {
      // Each channel is clamped to 0..1, rounded to a byte, then has the bias added and is clamped
      // again. For example, 0.5 with bias 60 is stored as 128 + 60 = 188, and 0.02 with bias -15
      // is stored as 0.
      const int stored = static_cast<int>(std::clamp(in[c], 0.0f, 1.0f) * 255.0f + 0.5f) + bias[c];
      picture.rgba[i * 4 + c] = static_cast<uint8_t>(std::clamp(stored, 0, 255));
    }
    picture.rgba[i * 4 + 3] = 255;
  }
  return picture;
}

// Opacity comes from covered_, not colour, so a shape painted in black still shows as opaque
// black.
RgbaPicture EffectCanvas::SolidPicture() const {
  RgbaPicture picture;
  picture.width = picture.height = kEffectCell;
  picture.rgba.assign(kEffectCell * kEffectCell * 4, 0);
  for (int i = 0; i < kEffectCell * kEffectCell; ++i) {
    if (covered_[i] == 0) continue;
    for (int c = 0; c < 3; ++c) picture.rgba[i * 4 + c] = ToByte(solid_[i * 3 + c]);
    picture.rgba[i * 4 + 3] = 255;
  }
  return picture;
}
