// Drawing decorated glyphs by code: coverage masks from FreeType, grown,
// blurred and shifted, then composed into layers (glow, drop shadow, outline,
// gradient fill with a bevel) and flattened into an RGBA picture.
#pragma once

#include <vector>

#include "render/image_encode.h"
#include "tools/databuild/font_faces.h"

// Coverage 0..1 per pixel.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<float> a;

  Mask() = default;
  Mask(int w, int h) : width(w), height(h), a(static_cast<size_t>(w) * h, 0.0f) {}
  float At(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : a[static_cast<size_t>(y) * width + x];
  }
};

// The glyph drawn into a w x h mask with its pen at penX on the baseline.
Mask GlyphToMask(const GlyphMask& glyph, int w, int h, int penX, int baseline);
// Coverage grown by radius pixels (round pen).
Mask Dilate(const Mask& mask, float radius);
// Soft copy: box blur of the given radius, applied twice.
Mask Blur(const Mask& mask, int radius);
Mask Shift(const Mask& mask, int dx, int dy);

struct Rgb {
  float r, g, b;  // 0..255
};

struct LetterLook {
  Rgb top;          // fill colour at the top of the letters
  Rgb bottom;       // and at the baseline
  float outline;    // outline width in px, 0 for none
  Rgb outlineColour;
  float glow;       // glow strength 0..1, 0 for none
  int glowRadius;
  Rgb glowColour;
  int shadow;       // drop shadow offset in px, 0 for none
  float bevel;      // highlight and shade of the fill, 0..1
};

// Composes the layers of ink; the gradient runs from gradientTop over
// gradientHeight rows. Edge pixels are flattened over matte (the dark panels
// the text stands on); pixels fainter than a quarter stay transparent.
RgbaPicture ComposeLetter(const Mask& ink, const LetterLook& look, int gradientTop, int gradientHeight,
                          Rgb matte);

// Maps the pictures to the palette's nearest entries among the first
// `entries`, for sheets that must keep some palette entries unused.
IndexedPicture NearestIndexes(const RgbaPicture& picture, const V12Palette& palette, int entries);
