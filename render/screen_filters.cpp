/*
 * Applies whole-surface filters to RGB555 pixels, addressing rows by pitchBytes rather than width.
 * SoftenRect first pulls each pixel toward its right, lower and lower-right neighbours. It then
 * runs backwards from the bottom right, updating the lower-right pixels from the already softened
 * values.
 */
#include "render/screen_filters.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "render/renderer.h"

namespace {
Pixel* Row(const Surface& s, int y) {
  return reinterpret_cast<Pixel*>(reinterpret_cast<uint8_t*>(s.pixels) +
                                  static_cast<ptrdiff_t>(y) * s.pitchBytes);
}

// Per 5-bit channel: (p + mean of a, b, c) / 2.
Pixel Soften(Pixel p, Pixel a, Pixel b, Pixel c) {
  Pixel out = 0;
  for (int shift : {10, 5, 0}) {
    const int ch = (p >> shift) & 31;
    // Integer averages round down. For example, channel 31 with neighbours all 0 gives (31 + 0) /
    // 2 = 15.
    const int mean = (((a >> shift) & 31) + ((b >> shift) & 31) + ((c >> shift) & 31)) / 3;
    out = static_cast<Pixel>(out | (((ch + mean) / 2) << shift));
  }
  return out;
}
}  // namespace

void ClearFrameSurface() {
  if (!FrameSurface.pixels) return;
  std::memset(FrameSurface.pixels, 0,
              static_cast<size_t>(FrameSurface.pitchBytes) * static_cast<size_t>(FrameSurface.height));
}

void GreyscaleSurface(const Surface& surface) {
  const int rows = std::min(surface.height, kScreenHeight);
  const int columns = std::min(surface.width, kScreenWidth);
  for (int y = 0; y < rows; ++y) {
    Pixel* row = Row(surface, y);
    for (int x = 0; x < columns; ++x) {
      const Pixel p = row[x];
      const int grey = (((p >> 10) & 31) + ((p >> 5) & 31) + (p & 31)) / 3;
      // Multiplying by 0x0421 puts the grey level in all three channels. For example, grey 10
      // becomes 10<<10 | 10<<5 | 10.
      row[x] = static_cast<Pixel>(grey * 0x0421);
    }
  }
}

void SoftenRect(const Surface& surface, int x, int y, int w, int h) {
  Rect r{x, y, w, h};
  ClipRect(RectOf(surface), r, 0);
  // Needs at least two rows and two columns, since each step reads one pixel to the right and one
  // row below.
  if (r.width < 2 || r.height < 2) return;
  const int right = r.x + r.width - 2, bottom = r.y + r.height - 2;
  for (int row = r.y; row <= bottom; ++row) {
    Pixel* line = Row(surface, row);
    const Pixel* below = Row(surface, row + 1);
    for (int col = r.x; col <= right; ++col)
      line[col] = Soften(line[col], line[col + 1], below[col], below[col + 1]);
  }
  for (int row = bottom; row >= r.y; --row) {
    const Pixel* line = Row(surface, row);
    Pixel* below = Row(surface, row + 1);
    for (int col = right; col >= r.x; --col)
      below[col + 1] = Soften(below[col + 1], line[col], line[col + 1], below[col]);
  }
}
