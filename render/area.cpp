/*
 * Fills, blends, outlines and table remaps of rectangles on a surface of 16-bit pixels. Each entry
 * point first turns its rectangle into an Area, either by clipping it against a clip Surface or by
 * only dropping the rows above y = 0. It then walks the rows through FillRow, BlendRow or
 * RemapRow, which choose the SSE2 loop or the per-pixel loop from the path switch. The dithered
 * forms pass step 2 and a start column of 0 or 1 for each row, with the parity anchored to the
 * caller's corner. A blend's constant parts are worked out once per call.
 */
#include "render/area.h"

#include <algorithm>
#include <cstddef>

#include "render/colour.h"
#include "render/colour_tables.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The per-pixel loops are the reference the vector loops are measured and
// tested against, so the compiler must not vectorise them behind our back.
#if defined(__GNUC__) && !defined(__clang__)
#define DH_PER_PIXEL __attribute__((optimize("no-tree-vectorize")))
#else
#define DH_PER_PIXEL
#endif

namespace {

#if defined(__SSE2__)
// SetAreaPath can change this; in a build without SSE2, UseVector ignores it and always answers
// false.
AreaPath g_path = AreaPath::Vector;
#else
AreaPath g_path = AreaPath::PerPixel;
#endif

bool UseVector() {
#if defined(__SSE2__)
  return g_path == AreaPath::Vector;
#else
  return false;
#endif
}

// Rows step by pitchBytes, so a row may hold more bytes than its width in pixels.
Pixel* Row(const Surface& s, int y) {
  return reinterpret_cast<Pixel*>(reinterpret_cast<uint8_t*>(s.pixels) +
                                  static_cast<ptrdiff_t>(y) * s.pitchBytes);
}

// A rectangle after clipping or the negative-y guard; `firstRow` is the index
// of its top row within the rectangle as the caller gave it (the dither
// pattern is anchored there).
struct Area {
  int x, y, w, h, firstRow;
};

bool Clipped(const Surface& clip, int x, int y, int w, int h, Area& a) {
  Rect r{x, y, w, h};
  ClipRect(RectOf(clip), r, 0);
  // firstRow counts the rows clipped off the top: y = -3 clipped to 0 gives firstRow 3.
  a = {r.x, r.y, r.width, r.height, r.y - y};
  return a.w > 0 && a.h > 0;
}

// Only the top is trimmed; x, the width and the bottom are used as given. For example, y = -2 and
// h = 5 become y = 0, h = 3, firstRow = 2.
bool Guarded(int x, int y, int w, int h, Area& a) {
  a = {x, y, w, h, 0};
  if (a.y < 0) {
    a.h += a.y;
    a.firstRow = -a.y;
    a.y = 0;
  }
  return a.w > 0 && a.h > 0;
}

// The blend of every covered pixel with one colour at one weight, with the
// constant halves of each channel's formula worked out once.
struct Blend {
  uint16_t r8, g8, b8, w;
  uint16_t redPart;    // (r8 * v) >> 1
  uint16_t greenHigh;  // (g8 * v) >> 6
  uint16_t greenLow;   // (g8 * v) & 63
  uint16_t bluePart;   // (b8 * v) >> 3
};

Blend MakeBlend(int red8, int green8, int blue8, float opacity) {
  opacity = std::clamp(opacity, 0.0f, 1.0f);
  Blend b{};
  b.r8 = static_cast<uint16_t>(std::clamp(red8, 0, 255));
  b.g8 = static_cast<uint16_t>(std::clamp(green8, 0, 255));
  b.b8 = static_cast<uint16_t>(std::clamp(blue8, 0, 255));
  // Truncates: opacity 0.3 gives 0.7 * 256 = 179.2, so w = 179.
  b.w = static_cast<uint16_t>((1.0f - opacity) * 256.0f);
  const uint32_t v = 256u - b.w;
  b.redPart = static_cast<uint16_t>((b.r8 * v) >> 1);
  b.greenHigh = static_cast<uint16_t>((b.g8 * v) >> 6);
  b.greenLow = static_cast<uint16_t>((b.g8 * v) & 63);
  b.bluePart = static_cast<uint16_t>((b.b8 * v) >> 3);
  return b;
}

// --- Per-pixel rows. `step` is 1 for every pixel, 2 for every other one. ----

DH_PER_PIXEL void FillRowPerPixel(Pixel* p, int n, Pixel c) {
  for (int i = 0; i < n; ++i) p[i] = c;
}

DH_PER_PIXEL void BlendRowPerPixel(Pixel* p, int n, int step, const Blend& b) {
  for (int i = 0; i < n; i += step) p[i] = BlendColour(p[i], b.r8, b.g8, b.b8, b.w);
}

DH_PER_PIXEL void RemapRowPerPixel(Pixel* p, int n, int step, const Pixel* table) {
  for (int i = 0; i < n; i += step) p[i] = table[p[i] & 0x7FFF];
}

#if defined(__SSE2__)
// --- Vector rows: 8 pixels a step, the rest per pixel. ------------------------

// Lanes 0, 2, 4, 6 set: the pixels a dithered row touches from an even start.
__m128i EveryOtherLane() { return _mm_set_epi16(0, -1, 0, -1, 0, -1, 0, -1); }

void FillRowVector(Pixel* p, int n, Pixel c) {
  const __m128i colour = _mm_set1_epi16(static_cast<short>(c));
  int i = 0;
  // Unaligned stores, so rows need no particular alignment; the fewer than 8 pixels left over go
  // per pixel.
  for (; i + 8 <= n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), colour);
  FillRowPerPixel(p + i, n - i, c);
}

// BlendColour on 8 pixels. Every intermediate fits 16 bits except green's sum,
// whose shift is split: (a + b) >> 6 = (a >> 6) + (b >> 6) + ((a & 63) + (b & 63)) >> 6.
__m128i BlendVector(__m128i px, const Blend& b) {
  const __m128i w = _mm_set1_epi16(static_cast<short>(b.w));
  const __m128i mask5 = _mm_set1_epi16(0x1F);
  const __m128i maskF8 = _mm_set1_epi16(0xF8);
  // Each channel is taken as an 8-bit multiple of 8 (red and green) or as its 5 bits (blue). 248 *
  // 256 still fits an unsigned 16-bit lane.
  const __m128i r8 = _mm_and_si128(_mm_srli_epi16(px, 7), maskF8);
  const __m128i g8 = _mm_and_si128(_mm_srli_epi16(px, 2), maskF8);
  const __m128i b5 = _mm_and_si128(px, mask5);

  // The weighted sum holds 8-bit red at bits 8-15. Halving moves it to bits 7-14, and 0x7C00 keeps
  // its top 5 bits in red's place.
  __m128i red = _mm_srli_epi16(_mm_mullo_epi16(r8, w), 1);
  red = _mm_add_epi16(red, _mm_set1_epi16(static_cast<short>(b.redPart)));
  red = _mm_and_si128(red, _mm_set1_epi16(0x7C00));

  const __m128i gw = _mm_mullo_epi16(g8, w);
  __m128i carry = _mm_add_epi16(_mm_and_si128(gw, _mm_set1_epi16(63)),
                                _mm_set1_epi16(static_cast<short>(b.greenLow)));
  // carry is at most 63 + 63 = 126, so its shift adds 0 or 1.
  __m128i green = _mm_add_epi16(_mm_srli_epi16(gw, 6), _mm_srli_epi16(carry, 6));
  green = _mm_add_epi16(green, _mm_set1_epi16(static_cast<short>(b.greenHigh)));
  // Green's 8 bits end at bits 2-9, and 0x03E0 keeps their top 5.
  green = _mm_and_si128(green, _mm_set1_epi16(0x03E0));

  __m128i blue = _mm_add_epi16(_mm_mullo_epi16(b5, w),
                               _mm_set1_epi16(static_cast<short>(b.bluePart)));
  // Blue is weighted at 5-bit scale, so the sum is about blue * 256, and the shift by 8 leaves 5
  // bits.
  blue = _mm_and_si128(_mm_srli_epi16(blue, 8), mask5);

  return _mm_or_si128(_mm_or_si128(red, green), blue);
}

void BlendRowVector(Pixel* p, int n, int step, const Blend& b) {
  // With step 2, only lanes 0, 2, 4 and 6 take the blended value. Since p + i always begins on an
  // even offset, those are the pixels the per-pixel loop would touch.
  const __m128i keep = step == 1 ? _mm_set1_epi16(-1) : EveryOtherLane();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    auto* at = reinterpret_cast<__m128i*>(p + i);
    const __m128i px = _mm_loadu_si128(at);
    const __m128i out = BlendVector(px, b);
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(keep, out), _mm_andnot_si128(keep, px)));
  }
  // i is a multiple of 8, so the every-other pattern carries on in phase for the remaining pixels.
  BlendRowPerPixel(p + i, n - i, step, b);
}

// No gather in SSE2: one 128-bit load and store per 8 pixels, the lookups
// moved in and out of the register lane by lane (Step 2 touches every other
// lane and keeps the rest).
template <int Step>
__m128i RemapVector(__m128i px, const Pixel* table) {
  // Only the low 15 bits are used as the index, matching the per-pixel loop.
  const __m128i index = _mm_and_si128(px, _mm_set1_epi16(0x7FFF));
  __m128i out = px;
#define DH_REMAP_LANE(k) \
  out = _mm_insert_epi16(out, table[_mm_extract_epi16(index, k)], k)
  DH_REMAP_LANE(0);
  DH_REMAP_LANE(2);
  DH_REMAP_LANE(4);
  DH_REMAP_LANE(6);
  if constexpr (Step == 1) {
    DH_REMAP_LANE(1);
    DH_REMAP_LANE(3);
    DH_REMAP_LANE(5);
    DH_REMAP_LANE(7);
  }
#undef DH_REMAP_LANE
  return out;
}

template <int Step>
void RemapRowVector(Pixel* p, int n, const Pixel* table) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    auto* at = reinterpret_cast<__m128i*>(p + i);
    _mm_storeu_si128(at, RemapVector<Step>(_mm_loadu_si128(at), table));
  }
  RemapRowPerPixel(p + i, n - i, Step, table);
}
#endif

void FillRow(Pixel* p, int n, Pixel c) {
#if defined(__SSE2__)
  if (UseVector()) return FillRowVector(p, n, c);
#endif
  FillRowPerPixel(p, n, c);
}

void BlendRow(Pixel* p, int n, int step, const Blend& b) {
#if defined(__SSE2__)
  if (UseVector()) return BlendRowVector(p, n, step, b);
#endif
  BlendRowPerPixel(p, n, step, b);
}

void RemapRow(Pixel* p, int n, int step, const Pixel* table) {
#if defined(__SSE2__)
  // Any step other than 1 uses the every-other-lane version.
  if (UseVector()) return step == 1 ? RemapRowVector<1>(p, n, table) : RemapRowVector<2>(p, n, table);
#endif
  RemapRowPerPixel(p, n, step, table);
}

void FillArea(const Surface& dst, const Area& a, Pixel colour) {
  for (int r = 0; r < a.h; ++r) FillRow(Row(dst, a.y + r) + a.x, a.w, colour);
}

void BlendArea(const Surface& dst, const Area& a, const Blend& b) {
  for (int r = 0; r < a.h; ++r) BlendRow(Row(dst, a.y + r) + a.x, a.w, 1, b);
}

void RemapArea(const Surface& dst, const Area& a, const Pixel* table) {
  for (int r = 0; r < a.h; ++r) RemapRow(Row(dst, a.y + r) + a.x, a.w, 1, table);
}

// Row r of the caller's rectangle starts at column r mod 2.
int DitherStart(const Area& a, int r) { return (a.firstRow + r) & 1; }

void SetPixel(const Surface& dst, int x, int y, Pixel c) { Row(dst, y)[x] = c; }

// With h of 1 only the top row is drawn. With w of 1 the two side pixels are the same pixel,
// written twice with the same colour.
void FrameArea(const Surface& dst, const Area& a, Pixel colour) {
  FillRow(Row(dst, a.y) + a.x, a.w, colour);
  if (a.h > 1) FillRow(Row(dst, a.y + a.h - 1) + a.x, a.w, colour);
  for (int r = 1; r < a.h - 1; ++r) {
    SetPixel(dst, a.x, a.y + r, colour);
    SetPixel(dst, a.x + a.w - 1, a.y + r, colour);
  }
}

}  // namespace

void SetAreaPath(AreaPath path) { g_path = path; }

void FillRect(const Surface& dst, int x, int y, int w, int h, Pixel colour) {
  Area a;
  if (Guarded(x, y, w, h, a)) FillArea(dst, a, colour);
}

void FillRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h, Pixel colour) {
  Area a;
  if (Clipped(clip, x, y, w, h, a)) FillArea(dst, a, colour);
}

void DrawFrameRect(const Surface& dst, int x, int y, int w, int h, Pixel colour) {
  Area a;
  if (Guarded(x, y, w, h, a)) FrameArea(dst, a, colour);
}

void DrawFrameRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h,
                   Pixel colour) {
  Area a;
  if (Clipped(clip, x, y, w, h, a)) FrameArea(dst, a, colour);
}

void DrawFrameRectVisible(const Surface& dst, const Surface& clip, int x, int y, int w, int h,
                          Pixel colour) {
  // Unlike the clipped DrawFrameRect, the edges stay those of the whole rectangle. Only their
  // parts inside the clip are drawn, and sides outside it are skipped.
  if (w <= 0 || h <= 0) return;
  const int clipRight = clip.x + clip.width, clipBottom = clip.y + clip.height;
  const int left = std::max(x, clip.x), right = std::min(x + w, clipRight);
  const int top = std::max(y, clip.y), bottom = std::min(y + h, clipBottom);
  if (left >= right || top >= bottom) return;
  for (int row : {y, y + h - 1}) {
    if (row >= clip.y && row < clipBottom) FillRow(Row(dst, row) + left, right - left, colour);
    // A one-row rectangle has the same top and bottom row; the break keeps it from being drawn
    // twice.
    if (h == 1) break;
  }
  for (int col : {x, x + w - 1}) {
    if (col >= clip.x && col < clipRight)
      for (int row = std::max(top, y + 1); row < std::min(bottom, y + h - 1); ++row)
        SetPixel(dst, col, row, colour);
    if (w == 1) break;
  }
}

void BlendRect(const Surface& dst, int x, int y, int w, int h, int red8, int green8, int blue8,
               float opacity) {
  Area a;
  if (Guarded(x, y, w, h, a)) BlendArea(dst, a, MakeBlend(red8, green8, blue8, opacity));
}

void BlendRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h, int red8,
               int green8, int blue8, float opacity) {
  Area a;
  if (Clipped(clip, x, y, w, h, a)) BlendArea(dst, a, MakeBlend(red8, green8, blue8, opacity));
}

void BlendFrameRect(const Surface& dst, int x, int y, int w, int h, int red8, int green8,
                    int blue8, float opacity) {
  Area a;
  if (!Guarded(x, y, w, h, a)) return;
  const Blend b = MakeBlend(red8, green8, blue8, opacity);
  // Each outline pixel is blended once, also where sides meet or coincide.
  BlendRow(Row(dst, a.y) + a.x, a.w, 1, b);
  // Blending is not idempotent, so a one-row rectangle must not blend its only row twice.
  if (a.h > 1) BlendRow(Row(dst, a.y + a.h - 1) + a.x, a.w, 1, b);
  for (int r = 1; r < a.h - 1; ++r) {
    Pixel* row = Row(dst, a.y + r);
    row[a.x] = BlendColour(row[a.x], b.r8, b.g8, b.b8, b.w);
    // For a one-pixel width the right column is the left column.
    if (a.w > 1) row[a.x + a.w - 1] = BlendColour(row[a.x + a.w - 1], b.r8, b.g8, b.b8, b.w);
  }
}

void BlendFrameRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h, int red8,
                    int green8, int blue8, float opacity) {
  if (w <= 0 || h <= 0) return;
  // Four sides, each pixel once: the rows whole, the columns between them.
  BlendRect(dst, clip, x, y, w, 1, red8, green8, blue8, opacity);
  if (h > 1) BlendRect(dst, clip, x, y + h - 1, w, 1, red8, green8, blue8, opacity);
  BlendRect(dst, clip, x, y + 1, 1, h - 2, red8, green8, blue8, opacity);
  if (w > 1) BlendRect(dst, clip, x + w - 1, y + 1, 1, h - 2, red8, green8, blue8, opacity);
}

void DitherBlendRect(const Surface& dst, int x, int y, int w, int h, int red8, int green8,
                     int blue8, float opacity) {
  Area a;
  if (!Guarded(x, y, w, h, a)) return;
  const Blend b = MakeBlend(red8, green8, blue8, opacity);
  for (int r = 0; r < a.h; ++r) {
    const int start = DitherStart(a, r);
    // A start of 1 shortens the row by one; a one-pixel row with start 1 gets nothing.
    BlendRow(Row(dst, a.y + r) + a.x + start, a.w - start, 2, b);
  }
}

void DitherBlendRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h, int red8,
                     int green8, int blue8, float opacity) {
  Area a;
  if (!Clipped(clip, x, y, w, h, a)) return;
  const Blend b = MakeBlend(red8, green8, blue8, opacity);
  for (int r = 0; r < a.h; ++r) {
    // Adds how far the clip moved the left edge, so the pattern stays anchored at the unclipped
    // corner. For x = 3 clipped to 4, row 0 gets start 1 and blends columns 5, 7 and on, the same
    // as unclipped.
    const int start = (DitherStart(a, r) + a.x - x) & 1;
    BlendRow(Row(dst, a.y + r) + a.x + start, a.w - start, 2, b);
  }
}

void RemapRect(const Surface& dst, int x, int y, int w, int h, const Pixel* table) {
  Area a;
  if (Guarded(x, y, w, h, a)) RemapArea(dst, a, table);
}

void RemapRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h,
               const Pixel* table) {
  Area a;
  if (Clipped(clip, x, y, w, h, a)) RemapArea(dst, a, table);
}

void DitherRemapRect(const Surface& dst, int x, int y, int w, int h, const Pixel* table) {
  Area a;
  if (!Guarded(x, y, w, h, a)) return;
  for (int r = 0; r < a.h; ++r) {
    const int start = DitherStart(a, r);
    RemapRow(Row(dst, a.y + r) + a.x + start, a.w - start, 2, table);
  }
}

void DitherRemapRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h,
                     const Pixel* table) {
  Area a;
  if (!Clipped(clip, x, y, w, h, a)) return;
  for (int r = 0; r < a.h; ++r) {
    const int start = (DitherStart(a, r) + a.x - x) & 1;
    RemapRow(Row(dst, a.y + r) + a.x + start, a.w - start, 2, table);
  }
}

void DarkenSurface(const Surface& surface, int k) {
  // Uses the unclipped form with the surface's own rectangle as the area.
  RemapRect(surface, surface.x, surface.y, surface.width, surface.height, DarkenTable(k));
}
