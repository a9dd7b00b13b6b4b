// The RGB555 frame surface, rectangles and the clipping rule every drawing
// operation shares.
#pragma once

#include <cstdint>

// Bits 14..10 red, 9..5 green, 4..0 blue; bit 15 always 0, so a pixel can index
// a 32768-entry colour table.
using Pixel = uint16_t;

// Serves as draw target and as clip rectangle (only x, y, width, height are
// read from a clip).
struct Surface {
  Pixel* pixels;
  int32_t x;
  int32_t y;
  int32_t width;  // also the row stride in pixels of a draw target
  int32_t height;
  int32_t pitchBytes;
};

struct Rect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 540;

inline Rect RectOf(const Surface& s) { return {s.x, s.y, s.width, s.height}; }

// fitInside == 0: cuts rect to clip and returns dy * (unclipped width) + dx, the
// index of the first visible pixel in a source laid out with rect's width; a
// rect outside the clip gets width and height 0 and its corner clamped into the
// clip. fitInside != 0: moves rect inside clip (shrinking it only if larger).
int ClipRect(const Rect& clip, Rect& rect, int fitInside);
