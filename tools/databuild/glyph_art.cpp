/*
 * Draws decorated letters as float masks. GlyphToMask places FreeType coverage on a pen and
 * baseline, and ComposeLetter builds each layer it needs with Dilate, Blur and Shift, then paints
 * them from back to front over a matte. NearestIndexes maps such an RGBA picture onto palette
 * entries. Everything outside a mask reads as zero through Mask::At.
 */
#include "tools/databuild/glyph_art.h"

#include <algorithm>
#include <cmath>

Mask GlyphToMask(const GlyphMask& glyph, int w, int h, int penX, int baseline) {
  Mask mask(w, h);
  for (int y = 0; y < glyph.height; ++y) {
    // Glyph row y lands at baseline - top + y and column x at penX + left + x. Anything outside w
    // x h is clipped.
    const int my = baseline - glyph.top + y;
    if (my < 0 || my >= h) continue;
    for (int x = 0; x < glyph.width; ++x) {
      const int mx = penX + glyph.left + x;
      if (mx < 0 || mx >= w) continue;
      mask.a[static_cast<size_t>(my) * w + mx] = glyph.coverage[static_cast<size_t>(y) * glyph.width + x] / 255.0f;
    }
  }
  return mask;
}

Mask Dilate(const Mask& mask, float radius) {
  Mask out(mask.width, mask.height);
  const int r = static_cast<int>(std::ceil(radius));
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      float best = 0.0f;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          // Pixels at the rim of the pen count partly, which keeps the edge smooth.
          const float reach = std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
          best = std::max(best, mask.At(x + dx, y + dy) * reach);
        }
      out.a[static_cast<size_t>(y) * out.width + x] = best;
    }
  return out;
}

Mask Blur(const Mask& mask, int radius) {
  Mask current = mask;
  // Two passes of a separable box blur approximate a soft, tent-like falloff. Each sum is divided
  // by 2 * radius + 1 even at the borders, where At reads zeros, so edges fade.
  for (int pass = 0; pass < 2; ++pass) {
    Mask horizontal(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y)
      for (int x = 0; x < mask.width; ++x) {
        float sum = 0.0f;
        for (int d = -radius; d <= radius; ++d) sum += current.At(x + d, y);
        horizontal.a[static_cast<size_t>(y) * mask.width + x] = sum / (2 * radius + 1);
      }
    for (int y = 0; y < mask.height; ++y)
      for (int x = 0; x < mask.width; ++x) {
        float sum = 0.0f;
        for (int d = -radius; d <= radius; ++d) sum += horizontal.At(x, y + d);
        current.a[static_cast<size_t>(y) * mask.width + x] = sum / (2 * radius + 1);
      }
  }
  return current;
}

Mask Shift(const Mask& mask, int dx, int dy) {
  Mask out(mask.width, mask.height);
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) out.a[static_cast<size_t>(y) * mask.width + x] = mask.At(x - dx, y - dy);
  return out;
}

namespace {

// Premultiplied colour with coverage.
struct Paint {
  float r = 0, g = 0, b = 0, a = 0;
  // Standard "over" compositing on premultiplied values: the new colour is weighted by alpha and
  // what is already there is kept by 1 - alpha.
  void Over(Rgb c, float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    r = c.r * alpha + r * (1 - alpha);
    g = c.g * alpha + g * (1 - alpha);
    b = c.b * alpha + b * (1 - alpha);
    a = alpha + a * (1 - alpha);
  }
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb Brighten(Rgb c, float amount) {
  // A positive amount mixes towards white and a negative one towards black. Either way the mix is
  // capped at 1.
  if (amount >= 0) return Mix(c, {255, 255, 255}, std::min(amount, 1.0f));
  return Mix(c, {0, 0, 0}, std::min(-amount, 1.0f));
}

uint8_t Channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

RgbaPicture ComposeLetter(const Mask& ink, const LetterLook& look, int gradientTop, int gradientHeight, Rgb matte) {
  const int w = ink.width;
  const int h = ink.height;
  const Mask outline = look.outline > 0 ? Dilate(ink, look.outline) : Mask(w, h);
  // When there is an outline, the shadow is cast from the outlined shape rather than from the bare
  // ink.
  const Mask& body = look.outline > 0 ? outline : ink;
  // The glow starts from the ink grown by one pixel, so even thin strokes give it a body before
  // the blur.
  const Mask glow = look.glow > 0 ? Blur(Dilate(ink, 1.0f), look.glowRadius) : Mask(w, h);
  const Mask shadow = look.shadow > 0 ? Shift(body, look.shadow, look.shadow) : Mask(w, h);
  const Mask soft = look.bevel > 0 ? Blur(ink, 1) : Mask(w, h);
  RgbaPicture picture;
  picture.width = w;
  picture.height = h;
  picture.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Paint paint;
      // Glow coverage is boosted by 2.2 and capped at 1, then scaled by the strength. With
      // strength 0.6, a pixel with blurred coverage 0.3 gets alpha 0.6.
      if (look.glow > 0) paint.Over(look.glowColour, std::min(1.0f, glow.At(x, y) * 2.2f) * look.glow);
      if (look.shadow > 0) paint.Over({0, 0, 0}, shadow.At(x, y) * 0.85f);
      if (look.outline > 0) paint.Over(look.outlineColour, outline.At(x, y));
      // Example: gradientTop 1 and gradientHeight 11 give t = 0 on row 1, t = 0.5 on row 6.5 and t
      // = 1 from row 12 down. Rows above the top stay at the top colour.
      const float t = gradientHeight > 0 ? std::clamp((y - gradientTop) / static_cast<float>(gradientHeight), 0.0f, 1.0f) : 0.0f;
      Rgb fill = Mix(look.top, look.bottom, t);
      if (look.bevel > 0) {
        // Light from the upper left: slopes facing it brighten, the others darken.
        const float slope = (soft.At(x - 1, y - 1) - soft.At(x + 1, y + 1)) * 1.5f;
        fill = Brighten(fill, -slope * look.bevel);
      }
      paint.Over(fill, ink.At(x, y));
      // Pixels that stay transparent keep their all-zero RGBA.
      if (paint.a < 0.25f) continue;
      uint8_t* out = &picture.rgba[(static_cast<size_t>(y) * w + x) * 4];
      // paint is premultiplied, so the matte fills whatever coverage the layers leave. The result
      // is then stored fully opaque.
      out[0] = Channel(paint.r + matte.r * (1 - paint.a));
      out[1] = Channel(paint.g + matte.g * (1 - paint.a));
      out[2] = Channel(paint.b + matte.b * (1 - paint.a));
      out[3] = 255;
    }
  return picture;
}

IndexedPicture NearestIndexes(const RgbaPicture& picture, const V12Palette& palette, int entries) {
  IndexedPicture out;
  out.width = picture.width;
  out.height = picture.height;
  out.indexes.assign(static_cast<size_t>(picture.width) * picture.height, 0);
  out.opaque.assign(out.indexes.size(), 0);
  for (size_t i = 0; i < out.indexes.size(); ++i) {
    const uint8_t* p = &picture.rgba[i * 4];
    // Alpha below 128 is left transparent. ComposeLetter only writes 0 or 255.
    if (p[3] < 128) continue;
    int best = 0;
    int bestDistance = 1 << 30;
    for (int k = 0; k < entries; ++k) {
      const int dr = p[0] - palette[k * 3];
      const int dg = p[1] - palette[k * 3 + 1];
      const int db = p[2] - palette[k * 3 + 2];
      const int distance = dr * dr + dg * dg + db * db;
      // The strict comparison keeps the lowest index among entries at equal squared distance.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = k;
      }
    }
    out.indexes[i] = static_cast<uint8_t>(best);
    out.opaque[i] = 1;
  }
  return out;
}
