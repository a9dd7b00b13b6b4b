// A small 2D drawing toolkit for the interface art: an RGBA canvas with
// anti-aliased shapes, gradients, bevels lit from the top left (the one light
// direction of all the art), stone and metal textures and text labels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/image_encode.h"
#include "tools/databuild/font_faces.h"
#include "tools/databuild/glyph_art.h"

struct Point {
  float x, y;
};

class Canvas {
 public:
  Canvas(int width, int height);  // fully transparent
  int width() const { return width_; }
  int height() const { return height_; }

  // Blends colour c at coverage a (0..1) over the pixel; outside pixels are ignored.
  void Blend(int x, int y, Rgb c, float a);
  Rgb At(int x, int y) const;
  float AlphaAt(int x, int y) const;
  // Makes the rectangle transparent again.
  void Clear(int x, int y, int w, int h);

  void FillRect(int x, int y, int w, int h, Rgb c, float a = 1.0f);
  void VerticalGradient(int x, int y, int w, int h, Rgb top, Rgb bottom, float a = 1.0f);
  // Light on the top and left edges, shade on the bottom and right (raised), or
  // the other way round (sunken, depth < 0).
  void Bevel(int x, int y, int w, int h, int depth, float strength = 1.0f);
  // Multiplies the pixels by 1 + amount x (fractal noise), for stone and rust.
  void Texture(int x, int y, int w, int h, float amount, float scale, uint32_t seed);
  // A one-pixel outline around the rectangle.
  void Outline(int x, int y, int w, int h, Rgb c, float a = 1.0f);
  // Shapes, 4 x 4 supersampled.
  void FillPolygon(const std::vector<Point>& points, Rgb c, float a = 1.0f);
  void FillEllipse(float cx, float cy, float rx, float ry, Rgb c, float a = 1.0f);
  void Line(float x0, float y0, float x1, float y1, float thickness, Rgb c, float a = 1.0f);
  // A rectangle whose stored pixels are a plate: gradient body, bevel, trim.
  void Plate(int x, int y, int w, int h, Rgb top, Rgb bottom, Rgb trim, int bevel = 2);
  // A dark sunken well (for numbers drawn by the game).
  void Well(int x, int y, int w, int h);
  // Soft darkening around a rectangle (drop shadow).
  void Shadow(int x, int y, int w, int h, int radius, float strength);

  RgbaPicture ToRgba() const;

 private:
  int width_, height_;
  std::vector<float> rgb_;    // 3 floats a pixel, 0..255
  std::vector<float> alpha_;  // 0..1
};

// Rgb helpers.
Rgb MixRgb(Rgb a, Rgb b, float t);
Rgb Scale(Rgb c, float f);

enum class Align { kLeft, kCentre, kRight };

struct TextStyle {
  SystemFont font;
  int size;        // pixels per em
  Rgb top, bottom;  // fill gradient over the letters' height
  float outline;   // px, 0 for none
  Rgb outlineColour;
  int shadow;      // drop shadow offset, 0 for none
  float squeeze;   // horizontal scale, 1 = normal
};

// Draws a line of text (UTF-8) with its baseline at y; x is the left edge,
// centre or right edge by align. Returns false with error when the font is
// missing or a character has no glyph.
bool DrawText(Canvas& canvas, const std::string& text, int x, int y, Align align, const TextStyle& style,
              std::string& error);
// The width a line of text would take.
int TextWidth(const std::string& text, const TextStyle& style, std::string& error);
