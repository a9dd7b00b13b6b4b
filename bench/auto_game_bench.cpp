// Game hours the strategy player's headless game simulates per CPU second
// (the measurement of the whole game plays 10 seeds x 12 game hours a
// difficulty): each iteration plays the first four game hours of a new seed.
#include <benchmark/benchmark.h>

#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "sim/auto_game.h"

namespace {

void BM_AutoGameHours(benchmark::State& state) {
  static HeadlessKit kit;
  KitUseBackend(&kit);
  KitInit();
  uint32_t seed = 1;
  double minutes = 0;
  for (auto _ : state) {
    AutoGameReport report;
    if (PlayAutoGame(seed++, 1, 240, false, &report) < 0) state.SkipWithError("the new game could not be made");
    minutes += report.steps / double{kStepsPerGameMinute};
    benchmark::DoNotOptimize(report.steps);
  }
  state.counters["game_hours"] = benchmark::Counter(minutes / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoGameHours)->Unit(benchmark::kMillisecond);

}  // namespace
