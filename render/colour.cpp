/*
 * Per-channel colour arithmetic on RGB555 pixels. Each function unpacks a pixel to 8-bit channels
 * with red8, green8 and blue8, works in that space, and repacks with pack, which drops each
 * channel's low three bits. TintPalette builds on LerpColour.
 */
#include "render/colour.h"

#include <algorithm>

Pixel LerpColour(Pixel a, Pixel b, float t) {
  const float u = 1.0f - t;
  auto mix = [&](uint32_t ca, uint32_t cb) {
    const float v = static_cast<float>(cb) * u + static_cast<float>(ca) * t;
    // The clamp keeps a t outside 0..1 from producing a negative or oversized float before the
    // unsigned cast; e.g. t = 0.5 mixing 248 and 0 gives 124, which pack stores as 120.
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f));
  };
  return pack(mix(red8(a), red8(b)), mix(green8(a), green8(b)), mix(blue8(a), blue8(b)));
}

static uint32_t ScaleChannel(uint32_t c, uint32_t num, uint32_t den) {
  // A zero denominator never divides: the channel becomes 255 only if both it and the numerator
  // are nonzero.
  if (den == 0) return (c != 0 && num != 0) ? 255 : 0;
  const uint32_t v = c * num / den;
  return v >= 256 ? 255 : v;
}

Pixel ScaleColour(Pixel pixel, uint16_t numRed, uint16_t numGreen, uint16_t numBlue,
                  uint16_t denRed, uint16_t denGreen, uint16_t denBlue) {
  return pack(ScaleChannel(red8(pixel), numRed, denRed),
              ScaleChannel(green8(pixel), numGreen, denGreen),
              ScaleChannel(blue8(pixel), numBlue, denBlue));
}

void TintPalette(Pixel* palette, Pixel tint, float strength) {
  const int32_t p = static_cast<int32_t>(strength * 100.0f);
  for (int i = 0; i < 256; ++i) {
    const Pixel entry = palette[i];
    const int32_t m = static_cast<int32_t>(std::max({red8(entry), green8(entry), blue8(entry)}));
    int32_t g = (m * 100) / 255;
    // A dim but non-black entry still gets 1 percent, so only pure black stays untouched.
    if (g == 0 && m != 0) g = 1;
    const int32_t q = p * g;
    // q is in hundredths of a percent; e.g. strength 0.5 with a 248 channel gives g = 97, q =
    // 4850, remainder 50, so h = 49 and the entry keeps 51 percent of itself.
    const int32_t h = (q % 100 < 5) ? q / 100 : q / 100 + 1;
    palette[i] = LerpColour(entry, tint, 1.0f - static_cast<float>(h) / 100.0f);
  }
}
