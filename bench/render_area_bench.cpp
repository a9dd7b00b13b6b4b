// Full-frame (960 x 540) costs of the area operations, each vector path beside
// its per-pixel path, and of presenting a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "render/area.h"
#include "render/colour_tables.h"
#include "render/renderer.h"
#include "shell/frame_loop.h"

#if defined(DH_BENCH_SDL)
#include "platform/sdl/sdl_kit.h"
#endif

namespace {

// A full-screen buffer filled from a fixed seed, so every run starts from the same pixels.
struct Frame {
  std::vector<Pixel> pixels = std::vector<Pixel>(kScreenWidth * kScreenHeight);
  Surface surface{pixels.data(), 0, 0, kScreenWidth, kScreenHeight, kScreenWidth * 2};
  Frame() {
    std::mt19937 rng(5);
    // The mask keeps each value within 0..0x7FFF.
    for (Pixel& p : pixels) p = static_cast<Pixel>(rng() & 0x7FFF);
  }
};

AreaPath PathOf(const benchmark::State& state) {
  // Arg 0 selects the per-pixel path; any other value selects the vector path.
  return state.range(0) ? AreaPath::Vector : AreaPath::PerPixel;
}

void Label(benchmark::State& state) {
  state.SetLabel(state.range(0) ? "vector" : "per-pixel");
  // Each iteration covers every pixel, 960 x 540 = 518400 items.
  state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
  // Resets the path so that a benchmark run after this one starts on the vector path unless it
  // chooses its own.
  SetAreaPath(AreaPath::Vector);
}

void BM_FillRect(benchmark::State& state) {
  Frame f;
  SetAreaPath(PathOf(state));
  for (auto _ : state) {
    FillRect(f.surface, 0, 0, kScreenWidth, kScreenHeight, 0x1234);
    // Makes the writes to the surface observable, so the timed work is not optimised away.
    benchmark::ClobberMemory();
  }
  Label(state);
}

void BM_BlendRect(benchmark::State& state) {
  Frame f;
  SetAreaPath(PathOf(state));
  for (auto _ : state) {
    BlendRect(f.surface, 0, 0, kScreenWidth, kScreenHeight, 240, 200, 48, 0.4f);
    benchmark::ClobberMemory();
  }
  Label(state);
}

void BM_DitherBlendRect(benchmark::State& state) {
  Frame f;
  SetAreaPath(PathOf(state));
  for (auto _ : state) {
    DitherBlendRect(f.surface, 0, 0, kScreenWidth, kScreenHeight, 0, 0, 0, 0.5f);
    benchmark::ClobberMemory();
  }
  Label(state);
}

void BM_RemapRect(benchmark::State& state) {
  // The tables must be built before DarkenTable(3) is read.
  BuildDarkenTables();
  Frame f;
  SetAreaPath(PathOf(state));
  for (auto _ : state) {
    RemapRect(f.surface, 0, 0, kScreenWidth, kScreenHeight, DarkenTable(3));
    benchmark::ClobberMemory();
  }
  Label(state);
}

void BM_DitherRemapRect(benchmark::State& state) {
  BuildDarkenTables();
  Frame f;
  SetAreaPath(PathOf(state));
  for (auto _ : state) {
    DitherRemapRect(f.surface, 0, 0, kScreenWidth, kScreenHeight, DarkenTable(3));
    benchmark::ClobberMemory();
  }
  Label(state);
}

// Each operation is registered twice: Arg 0 for per-pixel, Arg 1 for vector.
BENCHMARK(BM_FillRect)->Arg(0)->Arg(1);
BENCHMARK(BM_BlendRect)->Arg(0)->Arg(1);
BENCHMARK(BM_DitherBlendRect)->Arg(0)->Arg(1);
BENCHMARK(BM_RemapRect)->Arg(0)->Arg(1);
BENCHMARK(BM_DitherRemapRect)->Arg(0)->Arg(1);

// Upload of the frame surface, drawing it to the back buffer and the flip,
// without the limiter's wait.
void PresentWith(benchmark::State& state, KitBackend& backend) {
  KitUseBackend(&backend);
  if (StartRenderer() != 0) {
    // On a failed start-up the loop never runs and the benchmark is reported as skipped.
    state.SkipWithError("renderer start-up failed");
    return;
  }
  FramePeriodUs = 0;
  // With this flag each PresentFrame call ends its frame, so one iteration is one presented frame.
  PresentFlags = kPresentEndsFrame;
  for (auto _ : state) PresentFrame();
  state.SetItemsProcessed(state.iterations());
}

void BM_PresentHeadless(benchmark::State& state) {
  HeadlessKit kit;
  PresentWith(state, kit);
  // The backend is cleared because the kit it points to is destroyed when this function returns.
  KitUseBackend(nullptr);
}
BENCHMARK(BM_PresentHeadless);

#if defined(DH_BENCH_SDL)
// The SDL window on the offscreen video driver (no display needed).
void BM_PresentSdlOffscreen(benchmark::State& state) {
  // An overwrite flag of 0 keeps any driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlKit kit;
  if (kit.Init(1, "bench") != 0) {
    state.SkipWithError("no SDL video");
    return;
  }
  PresentWith(state, kit);
  state.SetLabel(kit.Accelerated() ? "accelerated" : "software, scaled by us");
  // The kit is shut down before the backend pointer is cleared.
  kit.End();
  KitUseBackend(nullptr);
}
BENCHMARK(BM_PresentSdlOffscreen);
#endif

}  // namespace
