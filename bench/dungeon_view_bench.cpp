// The dungeon screen in a busy moment (forty monsters and six full parties on
// the shown floor, thirty effects, a full ticker): drawing the frame from its
// cached background, with and without handing it to the kit, beside a plain
// copy of a whole frame to read the ratio against.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "platform/program_folders.h"
#include "render/image_load.h"
#include "render/renderer.h"
#include "resources/archive.h"
#include "resources/resource_loading.h"
#include "shell/frame_clock.h"
#include "tests/support/dungeon_scene.h"
#include "text/font.h"
#include "ui/dungeon_screen.h"

#if defined(DH_BENCH_SDL)
#include "platform/sdl/sdl_kit.h"
#endif

namespace {

constexpr size_t kFrameBytes = size_t{kScreenWidth} * kScreenHeight * sizeof(Pixel);

// Starts the renderer on the backend, loads what the screen draws with and
// builds the busy floor. false (with the reason given to the benchmark) when
// the archives are missing.
bool PrepareBusyScreen(benchmark::State& state, KitBackend& backend) {
  KitUseBackend(&backend);
  const std::filesystem::path dt(DH_BENCH_DATA_DIR);
  SetDataDirectory(dt.parent_path().c_str());
  if (StartRenderer() != 0 || LoadFonts() != 0 || LoadV12("DATA\\effect.v12", EffectSheet) != 0 ||
      LoadTitleImages() != 0 || LoadGameImages() != 0) {
    state.SkipWithError("renderer or archives missing (build the data first)");
    return false;
  }
  dungeon_scene::BuildBusyFloor(3);
  DrawDungeonScreen(FrameSurface, true, false);
  return true;
}

// The animations move on every frame, as they do in play.
void NextFrame() {
  ++FrameCounter;
  ++AnimTicks;
}

void DrawBusy(benchmark::State& state, KitBackend& backend, bool upload) {
  if (!PrepareBusyScreen(state, backend)) return;
  for (auto _ : state) {
    NextFrame();
    DrawDungeonScreen(FrameSurface, false, false);
    if (upload) KitUploadMemoryImage(FrameMemoryImage, FrameDrawableImage);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  KitUseBackend(nullptr);
}

void BM_FullFrameCopy(benchmark::State& state) {
  HeadlessKit kit;
  KitUseBackend(&kit);
  if (StartRenderer() != 0) return state.SkipWithError("renderer start-up failed");
  for (auto _ : state) {
    std::memcpy(FrameSurface.pixels, SceneBuffer.pixels, kFrameBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFrameBytes);
  KitUseBackend(nullptr);
}
BENCHMARK(BM_FullFrameCopy)->Unit(benchmark::kMicrosecond);

void BM_DungeonScreenBusy(benchmark::State& state) {
  HeadlessKit kit;
  DrawBusy(state, kit, false);
}
BENCHMARK(BM_DungeonScreenBusy)->Unit(benchmark::kMicrosecond);

// After a floor switch or a build: the background is rebuilt (terrain and
// screen layer) as well.
void BM_DungeonScreenBusyRefreshed(benchmark::State& state) {
  HeadlessKit kit;
  if (!PrepareBusyScreen(state, kit)) return;
  for (auto _ : state) {
    NextFrame();
    DrawDungeonScreen(FrameSurface, true, false);
    benchmark::ClobberMemory();
  }
  KitUseBackend(nullptr);
}
BENCHMARK(BM_DungeonScreenBusyRefreshed)->Unit(benchmark::kMicrosecond);

void BM_DungeonScreenBusyUploadHeadless(benchmark::State& state) {
  HeadlessKit kit;
  DrawBusy(state, kit, true);
}
BENCHMARK(BM_DungeonScreenBusyUploadHeadless)->Unit(benchmark::kMicrosecond);

#if defined(DH_BENCH_SDL)
// The SDL window on the offscreen video driver (no display needed).
void BM_DungeonScreenBusyUploadSdl(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlKit kit;
  if (kit.Init(1, "bench") != 0) return state.SkipWithError("no SDL video");
  DrawBusy(state, kit, true);
  kit.End();
}
BENCHMARK(BM_DungeonScreenBusyUploadSdl)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
