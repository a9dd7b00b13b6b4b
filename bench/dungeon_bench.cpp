// A new game (six generated floors), and saving and loading its state block.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/save_game.h"
#include "dungeon/terrain_draw.h"
#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "sim/new_game.h"

namespace {

void UseHeadlessKit() {
  static HeadlessKit kit;
  KitUseBackend(&kit);
}

std::string BenchSavePath() {
  return (std::filesystem::temp_directory_path() / "dh-bench-save.dat").string();
}

// A fresh dungeon with some play time, written once for the load benchmark.
void PrepareGame() {
  UseHeadlessKit();
  KitSeedRandom(5);
  NewGame();
  State().PlayTime = 60;
}

void BM_NewGame(benchmark::State& state) {
  UseHeadlessKit();
  uint32_t seed = 1;
  for (auto _ : state) {
    KitSeedRandom(seed++);
    if (NewGame() != 0) state.SkipWithError("new game failed");
  }
}
BENCHMARK(BM_NewGame)->Unit(benchmark::kMillisecond);

void BM_SaveGame(benchmark::State& state) {
  PrepareGame();
  const std::string path = BenchSavePath();
  for (auto _ : state) {
    if (WriteSaveFile(path.c_str()) != 0) state.SkipWithError("save failed");
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state) {
  PrepareGame();
  const std::string path = BenchSavePath();
  if (WriteSaveFile(path.c_str()) != 0) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (ReadSaveFile(path.c_str(), nullptr) != 0) state.SkipWithError("load failed");
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

// A hero's sight on an open, already explored floor: the reveal revisits known
// cells up to its radius, so its cost grows with the reach.
void BM_RevealAround(benchmark::State& state) {
  std::memset(&State(), 0, sizeof(GameState));
  BindFloor(0);
  for (int i = 0; i < kHeightmapSamples; ++i) Terrain().samples[i] = -40;
  RebuildWalls(0);
  const int radius = static_cast<int>(state.range(0));
  RevealAround(0, 19, 13, 0, radius, 0);
  for (auto _ : state) RevealAround(0, 19, 13, 0, radius, 0);
}
BENCHMARK(BM_RevealAround)->Arg(3)->Arg(6);

// The map view's terrain (576 x 400 of a generated floor), redrawn every frame
// while the player digs.
void BM_DrawTerrain(benchmark::State& state) {
  PrepareGame();
  PictureVH palettes;
  MakeBlankPicture(palettes, kTerrainPaletteWidth, 2 * kTerrainPaletteCount);
  std::vector<Pixel> frame(960 * 540);
  const Surface target{frame.data(), 0, 0, 960, 540, 960 * 2};
  const Surface view{nullptr, 188, 66, 576, 400, 0};
  SetBattleMode(state.range(0) != 0);
  for (auto _ : state) {
    DrawTerrain(target, view, 188 - 16, 66 - 16, palettes, {1, 4}, kTerrainDepthScale);
    benchmark::DoNotOptimize(frame.data());
  }
  SetBattleMode(false);
}
BENCHMARK(BM_DrawTerrain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
