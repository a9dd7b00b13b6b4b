// RGB555 colour arithmetic: channel access, blending, lerping, scaling and the
// tinting of text palettes.
#pragma once

#include <cstdint>

#include "render/surface.h"

// 8-bit channel values of a pixel (the low three bits are always 0).
constexpr uint32_t red8(Pixel p) { return (p >> 7) & 0xF8u; }
constexpr uint32_t green8(Pixel p) { return (p >> 2) & 0xF8u; }
constexpr uint32_t blue8(Pixel p) { return (p & 0x1Fu) << 3; }
// Packs 8-bit channels (0..255) back into a pixel, truncating each to 5 bits.
constexpr Pixel pack(uint32_t r8, uint32_t g8, uint32_t b8) {
  return static_cast<Pixel>(((r8 >> 3) << 10) | ((g8 >> 3) << 5) | (b8 >> 3));
}

// Mixes pixel with the target colour: w = 256 keeps the pixel, w = 0 gives the
// target. The shifts truncate per channel exactly as the game's tables expect.
constexpr Pixel BlendColour(Pixel pixel, uint16_t targetRed8, uint16_t targetGreen8,
                            uint16_t targetBlue8, uint32_t w) {
  const uint32_t v = 256 - w;
  const uint32_t r = (((red8(pixel) * w) >> 1) + ((targetRed8 * v) >> 1)) & 0x7C00u;
  const uint32_t g = ((green8(pixel) * w + targetGreen8 * v) >> 6) & 0x03E0u;
  const uint32_t b = ((((targetBlue8 * v) >> 3) + (pixel & 0x1Fu) * w) >> 8) & 0x001Fu;
  return static_cast<Pixel>(r | g | b);
}

// Each channel = truncate(b * (1 - t) + a * t) in single precision.
Pixel LerpColour(Pixel a, Pixel b, float t);

// Each channel * numerator / denominator; 256 or more saturates to full
// intensity. A zero denominator saturates any lit channel.
Pixel ScaleColour(Pixel pixel, uint16_t numRed, uint16_t numGreen, uint16_t numBlue,
                  uint16_t denRed, uint16_t denGreen, uint16_t denBlue);

// Moves each of the 256 entries toward tint in proportion to its brightness,
// by up to strength; black stays black.
void TintPalette(Pixel* palette, Pixel tint, float strength);
