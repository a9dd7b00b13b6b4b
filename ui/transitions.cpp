/*
 * Every transition runs its own loop: it draws one step into a surface, then FrameStep presents
 * it, processes window messages, ticks the clock and reads input. A Running object holds the
 * running-screen entry and frame period for the whole function, so its scope covers every return.
 * A newly pressed mouse button ends the loop early, the final picture is drawn whole, and Finish
 * presents it. WipeReveal keeps its per-row positions in g_state between calls.
 */
#include "ui/transitions.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/kit.h"
#include "render/area.h"
#include "render/colour.h"
#include "render/colour_tables.h"
#include "render/renderer.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "ui/presentation.h"

namespace {
constexpr int64_t kWhiteFadePeriodUs = 32258;
constexpr int64_t kWipePeriodUs = 34482;
constexpr int64_t kBlockRevealPeriodUs = 24390;

struct TransitionState {
  std::vector<int16_t> wipeRows;  // each row's reveal position, reused while large enough
};
TransitionState g_state;

// Rows are stepped by pitchBytes, not by width: with a pitch of 2048 bytes, row 3 starts 6144
// bytes in.
Pixel* Row(const Surface& s, int y) {
  return reinterpret_cast<Pixel*>(reinterpret_cast<uint8_t*>(s.pixels) +
                                  static_cast<ptrdiff_t>(y) * s.pitchBytes);
}

// The frame step after drawing: present, messages, clock and input. -1 when
// the window was closed, 1 when a mouse button was newly pressed, else 0.
int FrameStep() {
  if (PresentPlain() == -1) return -1;
  if (KitProcessMessages() == -1) return -1;
  TickFrameClock();
  UpdateInput();
  return (InputPressed & (kInputLeftButton | kInputRightButton)) ? 1 : 0;
}

// Presents the final picture and ends the transition.
int Finish() {
  if (PresentPlain() == -1) return -1;
  ClearClickFlashes();
  return 0;
}

void CopyRows(const Surface& dst, const Surface& src) {
  // Only the overlap of the two surfaces is copied, so their sizes may differ.
  const int rows = std::min(dst.height, src.height);
  const size_t bytes = static_cast<size_t>(std::min(dst.width, src.width)) * sizeof(Pixel);
  for (int y = 0; y < rows; ++y) std::memcpy(Row(dst, y), Row(src, y), bytes);
}

void Fill(const Surface& dst, int width, int height, Pixel colour) {
  for (int y = 0; y < std::min(height, dst.height); ++y)
    std::fill_n(Row(dst, y), std::min(width, dst.width), colour);
}

// Sets up one transition: listed as running and at its own period.
struct Running {
  explicit Running(int64_t periodUs) : period(periodUs) {}
  RunningScreen screen{"transition"};
  FramePeriodScope period;
};
}  // namespace

int FadeToBlack(const Surface& surface, int rate) {
  const Running running(PeriodForRate(rate));
  for (int i = 0; i < 9; ++i) {
    RemapRect(surface, surface, 0, 0, kScreenWidth, kScreenHeight, DarkenTable(6));
    const int r = FrameStep();
    if (r == -1) return -1;
    // A skip falls through to the same black fill, so the result is the same either way.
    if (r == 1) break;
  }
  Fill(surface, kScreenWidth, kScreenHeight, 0);
  return Finish();
}

int FadeToWhite(const Surface& surface) {
  const Running running(kWhiteFadePeriodUs);
  const Surface& from = BackdropBuffer;
  const int rows = std::min(surface.height, from.height), columns = std::min(surface.width, from.width);
  for (int i = 1; i <= 29; ++i) {
    // w runs from 247 at i 1 down to 8 at i 29.
    const uint32_t w = static_cast<uint32_t>((1.0f - static_cast<float>(i) / 30.0f) * 256.0f);
    for (int y = 0; y < rows; ++y) {
      const Pixel* src = Row(from, y);
      Pixel* dst = Row(surface, y);
      for (int x = 0; x < columns; ++x) dst[x] = BlendColour(src[x], 248, 248, 248, w);
    }
    const int r = FrameStep();
    if (r == -1) return -1;
    if (r == 1) break;
  }
  Fill(surface, from.width, from.height, 0x7FFF);
  return Finish();
}

int WipeReveal(const Surface& surface) {
  const Running running(kWipePeriodUs);
  const Surface& from = BackdropBuffer;
  const int width = std::min(surface.width, from.width), rows = std::min(surface.height, from.height);
  if (width <= 0 || rows <= 0) return Finish();
  if (g_state.wipeRows.size() < static_cast<size_t>(rows)) g_state.wipeRows.resize(rows);
  // Each row starts left of the edge by a random amount from KitRandom(width / 11 - 1), so the
  // rows set off at different frames.
  for (int y = 0; y < rows; ++y) g_state.wipeRows[y] = static_cast<int16_t>(-KitRandom(width / 11 - 1));
  // The frame count covers the start offset plus the width at 30 pixels a step: width 960 gives
  // (87 + 960) / 30 = 34.
  const int frames = (width / 11 + width) / 30;
  for (int f = 0; f < frames; ++f) {
    for (int y = 0; y < rows; ++y) {
      const int old = g_state.wipeRows[y];
      const int next = old + 30 + KitRandom(14);
      // Each step moves 30 pixels plus a random amount, and the stored position is clamped to the
      // int16_t range.
      g_state.wipeRows[y] = static_cast<int16_t>(std::min(next, 0x7FFF));
      // Rows still left of the edge, or already past the right one, copy nothing this frame.
      if (next < 0 || old >= width) continue;
      const int start = std::max(old, 0);
      // Copies the span from max(old, 0) to next, cut at the width: old -10 and next 25 copy
      // pixels 0 to 24.
      const int count = std::min(width - start, next - start);
      std::memcpy(Row(surface, y) + start, Row(from, y) + start, static_cast<size_t>(count) * sizeof(Pixel));
    }
    const int r = FrameStep();
    if (r == -1) return -1;
    if (r == 1) break;
  }
  // A row that drew only short steps may not have reached the right edge.
  CopyRows(surface, from);
  return Finish();
}

int Dissolve3x3(const Surface& destination, const Surface& source, int rate) {
  // The nine (row, column) phase pairs are all distinct, so after nine frames each position of
  // every 3 x 3 block has been copied once.
  static constexpr int kRowPhase[9] = {0, 2, 0, 2, 1, 0, 2, 1, 1};
  static constexpr int kColumnPhase[9] = {0, 2, 2, 0, 1, 1, 1, 0, 2};
  const Running running(PeriodForRate(rate));
  const int rows = std::min(destination.height, source.height);
  const int columns = std::min(destination.width, source.width);
  for (int k = 0; k < 9; ++k) {
    for (int y = kRowPhase[k]; y < rows; y += 3) {
      const Pixel* src = Row(source, y);
      Pixel* dst = Row(destination, y);
      for (int x = kColumnPhase[k]; x < columns; x += 3) dst[x] = src[x];
    }
    const int r = FrameStep();
    if (r == -1) return -1;
    if (r == 1) {
      CopyRows(destination, source);
      return Finish();
    }
  }
  // The ninth frame already showed the whole source, so no further present is needed.
  ClearClickFlashes();
  return 0;
}

int BlindsCrossFade(const Surface& source, float opacity, int rate) {
  const Running running(PeriodForRate(rate));
  const Surface& surface = FrameSurface;
  const uint32_t b = static_cast<uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 256.0f);
  const int rows = std::min(surface.height, source.height);
  const int columns = std::min(surface.width, source.width);
  const int bands = source.height / 10;
  // i is the band row copied outright this frame, and rows i+1 to i+4 of the band are blended
  // first. Row m of each band is blended on frames m-4 to m-1 and copied on frame m: row 3 is
  // blended at i -1, 0, 1 and 2 and copied at i 3.
  for (int i = -4; i <= 9; ++i) {
    for (int band = 0; band < bands; ++band) {
      const int g = i + 10 * band;
      if (i >= 0 && g < rows)
        std::memcpy(Row(surface, g), Row(source, g), static_cast<size_t>(columns) * sizeof(Pixel));
      for (int j = 1; j <= 4; ++j) {
        const int y = g + j;
        if (i + j < 0 || i + j > 9 || y >= rows) continue;
        const Pixel* src = Row(source, y);
        Pixel* dst = Row(surface, y);
        // Each blend mixes with what the frame already shows, so the four blends of a row
        // compound.
        for (int x = 0; x < columns; ++x) dst[x] = BlendColour(src[x], red8(dst[x]), green8(dst[x]), blue8(dst[x]), b);
      }
    }
    const int r = FrameStep();
    if (r == -1) return -1;
    if (r == 1) {
      CopyRows(surface, source);
      return Finish();
    }
  }
  ClearClickFlashes();
  return 0;
}

int MirroredBlockReveal(const Surface& surface, const Surface& source) {
  const Running running(kBlockRevealPeriodUs);
  const int W = std::min(surface.width, source.width), H = std::min(surface.height, source.height);
  auto copy = [&](int sx, int sy, int dx, int dy) {
    if (sx < 0 || sy < 0 || dx < 0 || dy < 0 || sx >= W || dx >= W || sy >= H || dy >= H) return;
    Row(surface, dy)[dx] = Row(source, sy)[sx];
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (int s = 1; s <= 20; ++s) {
      const int o = 20 - s;
      // Only the top-left quarter is walked; the three mirrored copies below carry each pixel into
      // the other quarters.
      for (int by = 0; by < H / 2; by += 20) {
        for (int bx = 0; bx < W / 2; bx += 20) {
          for (int r = 0; r < s; ++r) {
            // Column parity flips with each row and with the pass, so the two passes together
            // cover both squares of the chequerboard.
            const int b = 1 - ((by + r + pass) % 2);
            for (int j = 0; j < s / 2; ++j) {
              const int k = b + 2 * j;
              // At step s, the block's top-left s rows are drawn o = 20 - s pixels further right
              // and down, so the content slides into place as o falls to 0. For example, s 5 draws
              // at offset 15.
              const int sx = bx + k, sy = by + r, dx = bx + o + k, dy = by + o + r;
              copy(sx, sy, dx, dy);
              copy(W - 1 - sx, sy, W - 1 - dx, dy);
              copy(sx, H - 1 - sy, dx, H - 1 - dy);
              copy(W - 1 - sx, H - 1 - sy, W - 1 - dx, H - 1 - dy);
            }
          }
        }
      }
      const int r = FrameStep();
      if (r == -1) return -1;
      if (r == 1) break;
    }
  }
  // Fills in whatever the passes left, including steps cut short by a skip.
  CopyRows(surface, source);
  return Finish();
}
