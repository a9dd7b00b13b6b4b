/*
 * Draws one cell of a CV12HF sheet onto a surface in several combine modes. GetV12Cell gives the
 * cell's stored rows, size, top blank and palette index. Upright and Mirrored point the combine at
 * that palette and hand the rows to CellRows<1>::Walk, which calls the combine with a destination
 * span, its palette indices and its length. Mirrored walks the rows upward from the bottom of the
 * box. The squeezed form reads the runs itself and scales the cell to about 8 columns by 49 rows,
 * using thousandths accumulators.
 */
#include "render/cell_draw.h"

#include <algorithm>

#include "render/cell_rows.h"
#include "render/colour.h"

namespace {
// The per-pixel combines. Each is its own instantiation of the walk, so the
// inner loops carry no test of the drawing mode.
struct Copy {
  const Pixel* pal;
  void operator()(Pixel* d, const uint8_t* s, int n) const {
    for (int i = 0; i < n; ++i) d[i] = pal[s[i]];
  }
};

struct Soft {
  const Pixel* pal;
  // The first and last pixel of each span are blended with the destination instead of copied,
  // which softens the span's ends.
  static Pixel Edge(Pixel d, Pixel s) { return BlendColour(d, red8(s), green8(s), blue8(s), 102); }
  void operator()(Pixel* d, const uint8_t* s, int n) const {
    d[0] = Edge(d[0], pal[s[0]]);
    for (int i = 1; i < n - 1; ++i) d[i] = pal[s[i]];
    // A one-pixel span already had its only pixel blended as d[0].
    if (n > 1) d[n - 1] = Edge(d[n - 1], pal[s[n - 1]]);
  }
};

struct Alpha {
  const Pixel* pal;
  uint32_t weight;  // of the sprite, out of 256
  void operator()(Pixel* d, const uint8_t* s, int n) const {
    // The sprite's colour comes first and carries weight; the destination fills the rest. Alpha
    // 0.5 gives a weight of 128.
    for (int i = 0; i < n; ++i) d[i] = BlendColour(pal[s[i]], red8(d[i]), green8(d[i]), blue8(d[i]), weight);
  }
};

struct Add {
  const Pixel* pal;
  // Channels are multiples of 8, so an 8-bit sum of 256 or more (capped at
  // 248) is a 5-bit sum of 32 or more (capped at 31): each 5-bit field is
  // added with saturation, red and blue together, green alone, and a field's
  // carry bit turned into an all-ones mask.
  void operator()(Pixel* d, const uint8_t* s, int n) const {
    for (int i = 0; i < n; ++i) {
      const uint32_t a = d[i], b = pal[s[i]];
      // Green's bits are masked out of redBlue, so blue's carry lands in bit 5 without reaching
      // red.
      uint32_t redBlue = (a & 0x7C1Fu) + (b & 0x7C1Fu);
      uint32_t green = (a & 0x03E0u) + (b & 0x03E0u);
      const uint32_t redBlueCarry = redBlue & 0x8020u, greenCarry = green & 0x0400u;
      // A carry turns into the field's all-ones mask: 0x20 - 0x01 = 0x1F for blue, 0x8000 - 0x400
      // = 0x7C00 for red. Blue 20 + 15 = 35 sets bit 5, so the field becomes 31.
      redBlue = (redBlue | (redBlueCarry - (redBlueCarry >> 5))) & 0x7C1Fu;
      green = (green | (greenCarry - (greenCarry >> 5))) & 0x03E0u;
      d[i] = static_cast<Pixel>(redBlue | green);
    }
  }
};

struct AddBias {
  const Pixel* pal;
  int biasRed, biasGreen, biasBlue;
  void operator()(Pixel* d, const uint8_t* s, int n) const {
    for (int i = 0; i < n; ++i) {
      const Pixel a = d[i];
      const Pixel b = pal[s[i]];
      // Summed at 8-bit scale, then biased and clamped: 200 + 100 - 64 gives 236.
      const int r = std::clamp(static_cast<int>(red8(a) + red8(b)) - biasRed, 0, 255);
      const int g = std::clamp(static_cast<int>(green8(a) + green8(b)) - biasGreen, 0, 255);
      const int bl = std::clamp(static_cast<int>(blue8(a) + blue8(b)) - biasBlue, 0, 255);
      d[i] = pack(static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(bl));
    }
  }
};

struct Modulate {
  const Pixel* pal;
  uint16_t divRed, divGreen, divBlue;
  void operator()(Pixel* d, const uint8_t* s, int n) const {
    for (int i = 0; i < n; ++i) {
      const Pixel b = pal[s[i]];
      d[i] = ScaleColour(d[i], static_cast<uint16_t>(red8(b)), static_cast<uint16_t>(green8(b)),
                         static_cast<uint16_t>(blue8(b)), divRed, divGreen, divBlue);
    }
  }
};

struct Remap {
  const Pixel* table;
  void operator()(Pixel* d, const uint8_t*, int n) const {
    // Only the cell's coverage counts: covered destination pixels go through the table, and the
    // sprite's indices are ignored.
    for (int i = 0; i < n; ++i) d[i] = table[d[i]];
  }
};

uint32_t AlphaWeight(float alpha) {
  // Clamped to 0..256, so a negative alpha draws nothing and an alpha above 1 draws opaque.
  return static_cast<uint32_t>(std::clamp(static_cast<int>(alpha * 256), 0, 256));
}

// A cell without runs may name a palette the sheet lacks; it is never read.
const Pixel* PaletteOf(const CV12HF& sheet, const V12Cell& c) {
  // Palette k begins at entry 256 * k; an index past the stored palettes falls back to the first
  // one.
  const size_t at = size_t{256} * static_cast<size_t>(c.palette);
  return sheet.palettes555.data() + (at < sheet.palettes555.size() ? at : 0);
}

// Upright: stored row 0 lands topBlank rows below y.
template <class Paint>
void Upright(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y, int cell,
             Paint paint) {
  V12Cell c;
  if (GetV12Cell(sheet, cell, c) != 0 || c.rows == 0) return;
  // Remap has no palette member, so it skips this assignment.
  if constexpr (requires { paint.pal; }) paint.pal = PaletteOf(sheet, c);
  // y is widened to 64 bits before the top blank is added, so the sum cannot overflow.
  CellRows<1>::Walk(c.data, c.rows, c.width, dst, clip, x, int64_t{y} + c.topBlank, 1, paint);
}

// Upside down: stored row 0 lands on the box's last row above the top blank.
template <class Paint>
void Mirrored(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y, int cell,
              Paint paint) {
  V12Cell c;
  if (GetV12Cell(sheet, cell, c) != 0 || c.rows == 0) return;
  paint.pal = PaletteOf(sheet, c);
  // For y = 10, height 40 and top blank 5, stored row 0 lands on row 44 and later rows go up from
  // there.
  CellRows<1>::Walk(c.data, c.rows, c.width, dst, clip, x,
                    int64_t{y} + c.height - c.topBlank - 1, -1, paint);
}
}  // namespace

void DrawCell(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y, int cell) {
  Upright(sheet, dst, clip, x, y, cell, Copy{});
}

void DrawCellSoft(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y,
                  int cell) {
  Upright(sheet, dst, clip, x, y, cell, Soft{});
}

void DrawCellAlpha(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y,
                   int cell, float alpha) {
  Upright(sheet, dst, clip, x, y, cell, Alpha{nullptr, AlphaWeight(alpha)});
}

void DrawCellAdd(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y,
                 int cell) {
  Upright(sheet, dst, clip, x, y, cell, Add{});
}

void DrawCellAddBias(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y,
                     int cell, int biasRed, int biasGreen, int biasBlue) {
  Upright(sheet, dst, clip, x, y, cell, AddBias{nullptr, biasRed, biasGreen, biasBlue});
}

void DrawCellModulate(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y,
                      int cell, uint16_t divRed, uint16_t divGreen, uint16_t divBlue) {
  Upright(sheet, dst, clip, x, y, cell, Modulate{nullptr, divRed, divGreen, divBlue});
}

void RemapCellShape(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y,
                    int cell, const Pixel* table) {
  Upright(sheet, dst, clip, x, y, cell, Remap{table});
}

void DrawCellMirroredSoft(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x,
                          int y, int cell) {
  Mirrored(sheet, dst, clip, x, y, cell, Soft{});
}

void DrawCellMirroredAlpha(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x,
                           int y, int cell, float alpha) {
  Mirrored(sheet, dst, clip, x, y, cell, Alpha{nullptr, AlphaWeight(alpha)});
}

namespace {
// One stored row, squeezed horizontally into destination row `line`
// (thousandths of a destination column per source column in stepX).
void SqueezeRow(const uint8_t* row, const Pixel* pal, int stepX, Pixel* line, int64_t colMin,
                int64_t colMax, int64_t x) {
  // The walk skips the row's first two bytes, then reads a 16-bit skip. After it come runs, each a
  // 16-bit length, that many palette indices and a 16-bit skip, up to RowEnd.
  const uint8_t* p = row + 2;
  const uint8_t* end = CellRows<1>::RowEnd(row);
  if (p == end) return;
  int64_t col = x;
  int64_t acc = int64_t{stepX} * Le16(p);  // the first skip
  // Whole columns advance col, and the leftover thousandths carry into the next pixel.
  col += acc / 1000;
  acc %= 1000;
  p += 2;
  while (p != end) {
    const int length = static_cast<int>(Le16(p));
    const uint8_t* run = p + 2;
    for (int i = 0; i < length; ++i) {
      acc += stepX;
      if (acc < 1000) continue;
      // A source pixel is written once for each whole thousand it completes. Width 32 gives stepX
      // 250, so every fourth pixel fills one column; width 4 gives 2000, so each pixel fills two.
      for (int64_t times = acc / 1000; times > 0; --times, ++col)
        if (col >= colMin && col < colMax) line[col] = pal[run[i]];
      acc %= 1000;
    }
    // A run whose last source pixel was mostly left over still shows it once.
    if (length > 0 && acc > 254 && col >= colMin && col < colMax) line[col] = pal[run[length - 1]];
    p = run + length;
    acc += int64_t{stepX} * Le16(p);
    col += acc / 1000;
    acc %= 1000;
    p += 2;
  }
}
}  // namespace

void DrawCellSqueezed(const CV12HF& sheet, const Surface& dst, int x, int y, int cell) {
  // Uses the destination itself as the clip.
  DrawCellSqueezed(sheet, dst, dst, x, y, cell);
}

void DrawCellSqueezed(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y, int cell) {
  V12Cell c;
  if (GetV12Cell(sheet, cell, c) != 0 || c.rows == 0 || c.width == 0) return;
  // The clip is cut to the destination's bounds before any test.
  const int64_t top = std::max<int64_t>(clip.y, 0);
  const int64_t bottom = std::min<int64_t>(int64_t{clip.y} + clip.height, dst.height);
  const int64_t left = std::max<int64_t>(clip.x, 0);
  const int64_t right = std::min<int64_t>(int64_t{clip.x} + clip.width, dst.width);
  // Integer division: width 32 gives 250 thousandths per column, about 8 columns in all. A height
  // of 98 gives stepY 500, about 49 rows.
  const int stepX = 8000 / c.width;
  const int stepY = 49000 / c.height;
  // The top blank is scaled too: with stepY 500, a top blank of 10 starts the drawing 5 rows below
  // y.
  int64_t line = int64_t{y} + int64_t{stepY} * c.topBlank / 1000;
  // Leaves early when the scaled box misses the clip, whether above it, below it or to one side.
  if (top >= bottom || left >= right || line + int64_t{stepY} * c.rows / 1000 + 1 <= top || line >= bottom || int64_t{x} + c.width <= left ||
      x >= right)
    return;
  const Pixel* pal = PaletteOf(sheet, c);
  const uint8_t* row = c.data;
  int acc = 0;
  for (int k = 0; k < c.rows && line < bottom; ++k) {
    // Each stored row adds stepY and is drawn once for each whole thousand. With stepY 500 the
    // first row draws nothing, and the second draws one line.
    acc += stepY;
    for (; acc >= 1000 && line < bottom; acc -= 1000, ++line)
      if (line >= top) SqueezeRow(row, pal, stepX, dst.pixels + line * dst.width, left, right, x);
    // The walk still reaches the next stored row after rows that drew nothing or lay above the
    // clip.
    row = CellRows<1>::RowEnd(row);
  }
}
