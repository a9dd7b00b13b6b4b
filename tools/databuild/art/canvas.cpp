/*
 * Builds interface art on a floating-point RGB-plus-alpha canvas. Most drawing calls go through
 * Blend, which composites source-over while keeping colours unpremultiplied, and ToRgba rounds the
 * result to 8-bit RGBA. Shapes are antialiased by counting 4x4 sample points per pixel. Texture
 * scales the existing colours by value noise built on ArtNoise, so rebuilds give the same bytes.
 * Text is rendered from system font faces, with a Japanese face for missing characters, into masks
 * that give the outline, drop shadow and gradient fill.
 */
#include "tools/databuild/art/canvas.h"

#include <algorithm>
#include <cmath>

#include "tools/databuild/art/art_hash.h"

// t is not clamped: 0 gives a, 1 gives b, and values outside 0..1 extrapolate.
Rgb MixRgb(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb c, float f) { return {c.r * f, c.g * f, c.b * f}; }

// Colour starts black and alpha 0, so a new canvas is fully transparent.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), rgb_(static_cast<size_t>(width) * height * 3, 0.0f),
      alpha_(static_cast<size_t>(width) * height, 0.0f) {}

void Canvas::Blend(int x, int y, Rgb c, float a) {
  // Off-canvas pixels and non-positive alpha are ignored, so shapes may overhang the edges.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0.0f) return;
  a = std::min(a, 1.0f);
  const size_t i = static_cast<size_t>(y) * width_ + x;
  float* p = &rgb_[i * 3];
  const float old = alpha_[i];
  // Source-over coverage: old 0.5 under a 0.5 layer gives 0.75, and w = 0.5 / 0.75 gives the new
  // colour two thirds of the weight.
  const float out = a + old * (1 - a);
  // Colours are kept unpremultiplied: mix by the share each layer contributes.
  const float w = out > 0 ? a / out : 1.0f;
  p[0] += (c.r - p[0]) * w;
  p[1] += (c.g - p[1]) * w;
  p[2] += (c.b - p[2]) * w;
  alpha_[i] = out;
}

Rgb Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0};
  const float* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
  return {p[0], p[1], p[2]};
}

float Canvas::AlphaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
  return alpha_[static_cast<size_t>(y) * width_ + x];
}

// Clear writes directly, clipped to the canvas, rather than blending.
void Canvas::Clear(int x, int y, int w, int h) {
  for (int yy = std::max(y, 0); yy < std::min(y + h, height_); ++yy)
    for (int xx = std::max(x, 0); xx < std::min(x + w, width_); ++xx) {
      const size_t i = static_cast<size_t>(yy) * width_ + xx;
      alpha_[i] = 0;
      rgb_[i * 3] = rgb_[i * 3 + 1] = rgb_[i * 3 + 2] = 0;
    }
}

void Canvas::FillRect(int x, int y, int w, int h, Rgb c, float a) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) Blend(xx, yy, c, a);
}

void Canvas::VerticalGradient(int x, int y, int w, int h, Rgb top, Rgb bottom, float a) {
  for (int yy = 0; yy < h; ++yy) {
    // Row 0 is top and the last row is bottom; a one-row rectangle uses top.
    const Rgb c = MixRgb(top, bottom, h > 1 ? static_cast<float>(yy) / (h - 1) : 0.0f);
    for (int xx = x; xx < x + w; ++xx) Blend(xx, y + yy, c, a);
  }
}

void Canvas::Bevel(int x, int y, int w, int h, int depth, float strength) {
  const bool raised = depth > 0;
  const int d = std::abs(depth);
  const Rgb light{255, 236, 200}, dark{0, 0, 0};
  for (int i = 0; i < d; ++i) {
    // Rings fade inward: depth 2 at strength 1 draws ring 0 at 1.0 and ring 1 at 0.5.
    const float fade = strength * (1.0f - static_cast<float>(i) / d);
    // A positive depth puts the light on the top and left edges; a negative depth swaps them for a
    // sunken edge.
    const Rgb topLeft = raised ? light : dark, bottomRight = raised ? dark : light;
    const float lightA = 0.35f * fade, darkA = 0.5f * fade;
    for (int xx = x + i; xx < x + w - i; ++xx) {
      Blend(xx, y + i, topLeft, raised ? lightA : darkA);
      Blend(xx, y + h - 1 - i, bottomRight, raised ? darkA : lightA * 0.6f);
    }
    // Side runs start one row below and end one row above each ring's top and bottom runs, so
    // corner pixels are not blended twice.
    for (int yy = y + i + 1; yy < y + h - i - 1; ++yy) {
      Blend(x + i, yy, topLeft, raised ? lightA * 0.8f : darkA);
      Blend(x + w - 1 - i, yy, bottomRight, raised ? darkA : lightA * 0.6f);
    }
  }
}

namespace {

float ValueNoise(float x, float y, uint32_t seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - ix, fy = y - iy;
  // The smoothstep weights 3t² − 2t³ remove creases at lattice points.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  auto v = [&](int a, int b) { return ArtNoise(static_cast<uint32_t>(a), static_cast<uint32_t>(b), seed); };
  const float top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * sx;
  const float bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

}  // namespace

void Canvas::Texture(int x, int y, int w, int h, float amount, float scale, uint32_t seed) {
  for (int yy = std::max(y, 0); yy < std::min(y + h, height_); ++yy)
    for (int xx = std::max(x, 0); xx < std::min(x + w, width_); ++xx) {
      // There are four octaves with weights 0.5, 0.25, 0.125 and 0.0625, and the frequency doubles
      // from 1/scale, so the coarsest features span about scale pixels.
      float n = 0, weight = 0.5f, f = 1.0f / scale;
      for (int octave = 0; octave < 4; ++octave) {
        n += weight * ValueNoise(xx * f, yy * f, seed + octave);
        weight *= 0.5f;
        f *= 2.0f;
      }
      n += 0.12f * ArtNoise(static_cast<uint32_t>(xx), static_cast<uint32_t>(yy), seed + 99);  // fine grain
      float* p = &rgb_[(static_cast<size_t>(yy) * width_ + xx) * 3];
      // Only colour is scaled and alpha is untouched: amount 0.18 with n −0.5 gives 0.91, floored
      // at 0 and capped at 255 per channel.
      const float m = std::max(0.0f, 1.0f + amount * n);
      for (int c = 0; c < 3; ++c) p[c] = std::min(255.0f, p[c] * m);
    }
}

void Canvas::Outline(int x, int y, int w, int h, Rgb c, float a) {
  // Top and bottom rows run the full width; the side columns below skip the corners.
  for (int xx = x; xx < x + w; ++xx) {
    Blend(xx, y, c, a);
    Blend(xx, y + h - 1, c, a);
  }
  for (int yy = y + 1; yy < y + h - 1; ++yy) {
    Blend(x, yy, c, a);
    Blend(x + w - 1, yy, c, a);
  }
}

namespace {

constexpr int kSamples = 4;

// Even-odd test of a point against a polygon.
bool Inside(const std::vector<Point>& poly, float px, float py) {
  bool in = false;
  // j trails i, so each edge runs from poly[j] to poly[i] and the first edge closes from the last
  // point.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    // The straddle test skips horizontal edges, so the division never has a zero height.
    if ((poly[i].y > py) != (poly[j].y > py) &&
        px < (poly[j].x - poly[i].x) * (py - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  }
  return in;
}

}  // namespace

void Canvas::FillPolygon(const std::vector<Point>& points, Rgb c, float a) {
  if (points.size() < 3) return;
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (const Point& p : points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // Scans the bounding box widened to whole pixels; samples decide coverage.
  for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::ceil(y1)); ++y)
    for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::ceil(x1)); ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          hits += Inside(points, x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples);
      // Coverage sets the alpha: 8 of 16 samples inside blends at half of a.
      if (hits) Blend(x, y, c, a * hits / (kSamples * kSamples));
    }
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Rgb c, float a) {
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float dx = (x + (sx + 0.5f) / kSamples - cx) / rx, dy = (y + (sy + 0.5f) / kSamples - cy) / ry;
          hits += dx * dx + dy * dy <= 1.0f;
        }
      if (hits) Blend(x, y, c, a * hits / (kSamples * kSamples));
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, Rgb c, float a) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len = std::sqrt(dx * dx + dy * dy);
  // A zero-length line becomes a round dot of the line's thickness.
  if (len <= 0) return FillEllipse(x0, y0, thickness / 2, thickness / 2, c, a);
  // The normal is scaled to half the thickness: from (0,0) to (10,0) with thickness 4 it is (0,2),
  // giving a quad from y −2 to 2.
  const float nx = -dy / len * thickness / 2, ny = dx / len * thickness / 2;
  FillPolygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c, a);
}

void Canvas::Plate(int x, int y, int w, int h, Rgb top, Rgb bottom, Rgb trim, int bevel) {
  VerticalGradient(x, y, w, h, top, bottom);
  // The seed comes from the position, so plates at different places differ but each rebuild
  // repeats.
  Texture(x, y, w, h, 0.18f, 9.0f, static_cast<uint32_t>(x * 31 + y * 17));
  // A dark outer edge is drawn first, then the trim one pixel in, then the bevel two pixels in.
  Outline(x, y, w, h, {8, 6, 6});
  Outline(x + 1, y + 1, w - 2, h - 2, trim, 0.9f);
  Bevel(x + 2, y + 2, w - 4, h - 4, bevel);
}

void Canvas::Well(int x, int y, int w, int h) {
  VerticalGradient(x, y, w, h, {6, 6, 10}, {18, 16, 22});
  Bevel(x, y, w, h, -2, 0.9f);
  // This outline lies one pixel outside the well's own rectangle.
  Outline(x - 1, y - 1, w + 2, h + 2, {120, 96, 56}, 0.5f);
}

void Canvas::Shadow(int x, int y, int w, int h, int radius, float strength) {
  for (int yy = y - radius; yy < y + h + radius; ++yy)
    for (int xx = x - radius; xx < x + w + radius; ++xx) {
      // Distance from the rectangle, 0 inside it; only the ring outside with d < radius is
      // darkened, fading linearly: radius 4 at d 1 gives 0.75 × strength.
      const float dx = std::max({0, x - xx, xx - (x + w - 1)}), dy = std::max({0, y - yy, yy - (y + h - 1)});
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d > 0 && d < radius) Blend(xx, yy, {0, 0, 0}, strength * (1 - d / radius));
    }
}

RgbaPicture Canvas::ToRgba() const {
  RgbaPicture out{width_, height_, std::vector<uint8_t>(static_cast<size_t>(width_) * height_ * 4)};
  for (size_t i = 0; i < alpha_.size(); ++i) {
    for (int c = 0; c < 3; ++c)
      out.rgba[i * 4 + c] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(rgb_[i * 3 + c])), 0, 255));
    out.rgba[i * 4 + 3] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(alpha_[i] * 255)), 0, 255));
  }
  return out;
}

namespace {

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte sets the continuation count, and 0x3F >> extra keeps its payload bits: C3 A9
    // gives (0x03 << 6) | 0x29 = U+E9.
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    // A sequence cut short by the string's end keeps only the bytes present.
    for (int k = 1; k <= extra && i + k < s.size(); ++k) c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

// Strokes added to the Japanese face, whose regular weight looks thin beside
// the bold Latin faces of the captions (1/64 px).
constexpr int kJapaneseEmbolden = 40;

bool OpenFace(SystemFont font, const TextStyle& style, FontFace& face, std::string& error) {
  const auto file = FindSystemFont(font, error);
  if (file.empty()) return false;
  if (!face.Open(file, error) || !face.SetPixelSize(style.size)) {
    if (error.empty()) error = "cannot size font " + file.string();
    return false;
  }
  // A squeeze of 0 or less means no horizontal scaling.
  face.SetHorizontalScale(style.squeeze > 0 ? style.squeeze : 1.0f);
  return true;
}

// Characters the style's face lacks (kana, kanji) come from the Japanese
// face at the same size, on the same baseline.
bool RenderLine(const std::string& text, const TextStyle& style, std::vector<GlyphMask>& glyphs, int& width,
                int& ascent, std::string& error) {
  FontFace face, japanese;
  bool japaneseOpen = false;
  if (!OpenFace(style.font, style, face, error)) return false;
  ascent = face.Ascender();
  width = 0;
  for (char32_t c : DecodeUtf8(text)) {
    GlyphMask glyph;
    bool drawn = face.HasGlyph(c) && face.Render(c, glyph);
    if (!drawn) {
      // The Japanese face is opened at most once, and only when the first missing glyph appears.
      if (!japaneseOpen && !OpenFace(SystemFont::kGothicProportional, style, japanese, error)) return false;
      japaneseOpen = true;
      drawn = japanese.HasGlyph(c) && japanese.Render(c, glyph, kJapaneseEmbolden);
    }
    if (!drawn) {
      error = "no glyph U+" + std::to_string(static_cast<unsigned>(c)) + " in the caption fonts";
      return false;
    }
    width += glyph.advance;
    glyphs.push_back(std::move(glyph));
  }
  return true;
}

}  // namespace

int TextWidth(const std::string& text, const TextStyle& style, std::string& error) {
  std::vector<GlyphMask> glyphs;
  int width = 0, ascent = 0;
  return RenderLine(text, style, glyphs, width, ascent, error) ? width : -1;
}

bool DrawText(Canvas& canvas, const std::string& text, int x, int y, Align align, const TextStyle& style,
              std::string& error) {
  std::vector<GlyphMask> glyphs;
  int width = 0, ascent = 0;
  if (!RenderLine(text, style, glyphs, width, ascent, error)) return false;
  // The margin leaves room for the outline, the shadow offset and 2 more pixels around the ink.
  const int margin = static_cast<int>(std::ceil(style.outline)) + style.shadow + 2;
  // Ascent plus half the size leaves room for descenders: size 16, ascent 14, outline 1.5 and
  // shadow 2 give margin 6 and h 34.
  const int h = ascent + style.size / 2 + 2 * margin;
  const int w = width + 2 * margin;
  // Alignment uses the summed advances only; the margin is then subtracted, so the ink lands where
  // the alignment asks.
  const int left = (align == Align::kLeft ? x : align == Align::kCentre ? x - width / 2 : x - width) - margin;
  // y is the baseline; the ink is placed ascent + margin below the box top.
  const int top = y - ascent - margin;
  Mask ink(w, h);
  int pen = margin;
  for (const GlyphMask& glyph : glyphs) {
    const Mask one = GlyphToMask(glyph, w, h, pen, ascent + margin);
    // Overlapping glyphs take the larger coverage instead of adding.
    for (size_t i = 0; i < ink.a.size(); ++i) ink.a[i] = std::max(ink.a[i], one.a[i]);
    pen += glyph.advance;
  }
  const Mask rim = style.outline > 0 ? Dilate(ink, style.outline) : Mask(w, h);
  if (style.shadow > 0) {
    // With an outline the shadow follows the outlined shape, otherwise the bare ink.
    const Mask shadow = Shift(style.outline > 0 ? rim : ink, style.shadow, style.shadow);
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) canvas.Blend(left + xx, top + yy, {0, 0, 0}, 0.6f * shadow.At(xx, yy));
  }
  for (int yy = 0; yy < h; ++yy) {
    // The fill gradient runs from the top margin (t 0) to the baseline (t 1) and stays at the
    // bottom colour below it.
    const float t = std::clamp(static_cast<float>(yy - margin) / std::max(1, ascent), 0.0f, 1.0f);
    const Rgb fill = MixRgb(style.top, style.bottom, t);
    for (int xx = 0; xx < w; ++xx) {
      // Each pixel gets its outline blended before the fill, so the fill lies on top.
      if (style.outline > 0) canvas.Blend(left + xx, top + yy, style.outlineColour, rim.At(xx, yy));
      canvas.Blend(left + xx, top + yy, fill, ink.At(xx, yy));
    }
  }
  return true;
}
