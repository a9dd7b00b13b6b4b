// Cell drawing speed: typical 64 x 64 creature cells with each combine, and
// the full-screen interface overlay drawn from its ".vha" cell every frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "render/cell_draw.h"
#include "render/image_encode.h"
#include "render/vha.h"

namespace {
// A creature: a rounded body filling about two thirds of its 64 x 64 box,
// with a few transparent gaps (limbs) so rows hold several runs.
RgbaPicture Creature() {
  // Four bytes per pixel in rows of 64 with no padding, so pixel (x, y) starts at byte 4 * (y * 64
  // + x).
  RgbaPicture p{64, 64, std::vector<uint8_t>(64 * 64 * 4)};
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int dx = x - 32, dy = y - 34;
      // An ellipse centred on (32, 34): dividing by 9 gives dx² * 10 / 9 + dy² < 900, so it
      // reaches 30 rows up and down but only about 28 columns across; on row 34, dx = 28 gives
      // 7840 < 8100 (inside) and dx = 29 gives 8410 (outside).
      const bool body = dx * dx * 10 + dy * dy * 9 < 30 * 30 * 9;
      // Below row 44, the columns 6-11, 24-29, 42-47 and 60-63 (x / 6 equal to 1, 4, 7 or 10) are
      // cut out, so those rows break into several opaque runs.
      const bool gap = y > 44 && (x / 6) % 3 == 1;
      uint8_t* px = &p.rgba[4 * (y * 64 + x)];
      // The colour changes with both x and y, and blue runs from 96 to 159, so the palette has
      // many distinct entries to match.
      px[0] = static_cast<uint8_t>(x * 4), px[1] = static_cast<uint8_t>(y * 4), px[2] = static_cast<uint8_t>(128 + dx);
      px[3] = body && !gap ? 255 : 0;
    }
  return p;
}

struct Scene {
  Scene() : frame(kScreenWidth * kScreenHeight, 0x1084) {
    const RgbaPicture creature = Creature();
    V12Builder builder;
    // The palette is built from the creature and added before the cell, and the cell becomes index
    // 0, the index every draw call below passes.
    builder.AddPalette(BuildPalette({&creature}));
    std::string error;
    builder.AddCell(creature, 0, error);
    LoadV12Bytes(builder.Finish(), sheet, "creature.v12");
    // Every 15-bit index gets an entry: the index shifted right by one, then masked, since >>
    // binds before &; for example, p = 3 gives 1.
    for (int p = 0; p < 32768; ++p) table[p] = static_cast<Pixel>(p >> 1 & 0x3DEF);
  }
  Surface Frame() { return {frame.data(), 0, 0, kScreenWidth, kScreenHeight, 2 * kScreenWidth}; }
  CV12HF sheet;
  std::vector<Pixel> frame;
  Pixel table[32768];
};

Scene& TheScene() {
  // Built on first use and shared by all the cell benchmarks, so the sheet and table are made
  // once, and the frame keeps whatever earlier benchmarks drew on it.
  static Scene scene;
  return scene;
}

// Cells spread over the map view, some hanging over its edges.
template <class Draw>
void Cells(benchmark::State& state, Draw draw) {
  Scene& s = TheScene();
  const Surface frame = s.Frame();
  // Has no pixels of its own; it supplies only the map view rectangle that the draws clip against.
  const Surface mapView{nullptr, 188, 66, 576, 400, 0};
  int i = 0;
  for (auto _ : state) {
    // x runs over 160..779 and y over 40..479 in steps of 37 and 53, so the cells land inside,
    // across and beyond the view's edges at 188..763 and 66..465; for example, i = 0 gives (160,
    // 40), partly outside, and i = 1 gives (197, 93), inside.
    const int x = 160 + (i * 37) % 620, y = 40 + (i * 53) % 440;
    draw(s, frame, mapView, x, y);
    ++i;
    // Keeps the compiler from treating the writes into the frame as unused and dropping them.
    benchmark::ClobberMemory();
  }
  // One item per cell drawn.
  state.SetItemsProcessed(state.iterations());
}

void BM_CellCopy(benchmark::State& st) {
  Cells(st, [](Scene& s, auto& f, auto& c, int x, int y) { DrawCell(s.sheet, f, c, x, y, 0); });
}
void BM_CellSoft(benchmark::State& st) {
  Cells(st, [](Scene& s, auto& f, auto& c, int x, int y) { DrawCellSoft(s.sheet, f, c, x, y, 0); });
}
void BM_CellAlpha(benchmark::State& st) {
  Cells(st, [](Scene& s, auto& f, auto& c, int x, int y) { DrawCellAlpha(s.sheet, f, c, x, y, 0, 0.8f); });
}
void BM_CellAdd(benchmark::State& st) {
  Cells(st, [](Scene& s, auto& f, auto& c, int x, int y) { DrawCellAdd(s.sheet, f, c, x, y, 0); });
}
void BM_CellAddBias(benchmark::State& st) {
  Cells(st, [](Scene& s, auto& f, auto& c, int x, int y) { DrawCellAddBias(s.sheet, f, c, x, y, 0, -15, 10, 100); });
}
void BM_CellModulate(benchmark::State& st) {
  Cells(st, [](Scene& s, auto& f, auto& c, int x, int y) { DrawCellModulate(s.sheet, f, c, x, y, 0, 70, 70, 70); });
}
void BM_CellRemap(benchmark::State& st) {
  Cells(st, [](Scene& s, auto& f, auto& c, int x, int y) { RemapCellShape(s.sheet, f, c, x, y, 0, s.table); });
}
void BM_CellMirroredSoft(benchmark::State& st) {
  Cells(st, [](Scene& s, auto& f, auto& c, int x, int y) { DrawCellMirroredSoft(s.sheet, f, c, x, y, 0); });
}
void BM_CellSqueezed(benchmark::State& st) {
  // This draw takes no clip rectangle, so the lambda ignores it.
  Cells(st, [](Scene& s, auto& f, auto&, int x, int y) { DrawCellSqueezed(s.sheet, f, x, y, 0); });
}
BENCHMARK(BM_CellCopy);
BENCHMARK(BM_CellSoft);
BENCHMARK(BM_CellAlpha);
BENCHMARK(BM_CellAdd);
BENCHMARK(BM_CellAddBias);
BENCHMARK(BM_CellModulate);
BENCHMARK(BM_CellRemap);
BENCHMARK(BM_CellMirroredSoft);
BENCHMARK(BM_CellSqueezed);

// The interface frame around the map view: every pixel of the screen except
// the map view (188, 66, 576 x 400) is opaque.
void BM_VhaFullScreenOverlay(benchmark::State& state) {
  // The byte count is computed in size_t.
  RgbaPicture screen{kScreenWidth, kScreenHeight, std::vector<uint8_t>(size_t(kScreenWidth) * kScreenHeight * 4)};
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      uint8_t* px = &screen.rgba[4 * (size_t(y) * kScreenWidth + x)];
      px[0] = static_cast<uint8_t>(x), px[1] = static_cast<uint8_t>(y), px[2] = 90;
      // Alpha is 0 exactly on x 188..763 and y 66..465 (188 + 576 = 764, 66 + 400 = 466) and 255
      // everywhere else.
      px[3] = x >= 188 && x < 764 && y >= 66 && y < 466 ? 0 : 255;
    }
  VhaBuilder builder;
  std::string error;
  builder.AddCell(screen, 0, 0, error);
  CVHA sheet;
  // The cell is built and loaded outside the loop, so only the draw is timed.
  LoadVHABytes(builder.Finish(), sheet, "main.vha");
  std::vector<Pixel> frame(size_t(kScreenWidth) * kScreenHeight);
  const Surface dst{frame.data(), 0, 0, kScreenWidth, kScreenHeight, 2 * kScreenWidth};
  for (auto _ : state) {
    // The whole screen serves as both target and clip.
    DrawVhaCell(sheet, dst, dst, 0);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VhaFullScreenOverlay)->Unit(benchmark::kMicrosecond);
}  // namespace
