// A 128 x 128 painting surface for the map effects. Additive art is painted
// as light on black; solid art (drawn translucent or opaque by the game) as
// covered shapes. Both become cells whose stored pixels are only the visible
// part.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/image_encode.h"

constexpr int kEffectCell = 128;
constexpr float kEffectCentre = 64.0f;  // the effect point inside a cell

using EffectColour = std::array<float, 3>;  // 0..1 a channel

// A fixed hash for particle jitter: same sources, same bytes.
float EffectNoise(uint32_t a, uint32_t b = 0, uint32_t c = 0);  // 0..1

class EffectCanvas {
 public:
  EffectCanvas();
  // Light: a soft round glow of the given radius and strength.
  void Glow(float x, float y, float radius, const EffectColour& colour, float strength);
  // Light: a soft line of the given half width.
  void Streak(float x0, float y0, float x1, float y1, float width, const EffectColour& colour,
              float strength);
  // Light: a four-pointed star.
  void Star(float x, float y, float size, const EffectColour& colour, float strength);
  // Solid: a disc; light 0..1 shades it from its upper left.
  void Disc(float x, float y, float radius, const EffectColour& colour);
  // Solid: a filled triangle.
  void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, const EffectColour& colour);

  // Light to a cell: pixels fainter than `floor` are left out; `minimum`
  // raises every kept channel (trails multiply the ground by the sprite).
  RgbaPicture LightPicture(float floor, float minimum) const;
  // Light to a cell for the biased add modes: stores the colour that adds
  // the painted light after the mode's bias (red, green, blue) is removed.
  RgbaPicture BiasedPicture(float floor, const std::array<int, 3>& bias) const;
  // Solid shapes to a cell.
  RgbaPicture SolidPicture() const;

 private:
  std::vector<float> light_;  // 3 a pixel
  std::vector<float> solid_;  // 3 a pixel
  std::vector<uint8_t> covered_;
};
