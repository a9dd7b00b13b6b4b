// Simulation steps per second in a busy dungeon: six parties inside and 40
// monsters posted over six dug-out floors.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/busy_dungeon.h"
#include "dungeon/units.h"
#include "sim/sim_common.h"
#include "sim/sim_step.h"

namespace {

void BM_SimStepBusyDungeon(benchmark::State& state) {
  const BusyDungeon& dungeon = SharedBusyDungeon();
  // Restored before timing, so every run starts from the same busy state.
  dungeon.Restore();
  int steps = 0;
  for (auto _ : state) {
    SimStep();
    // Every 2000 steps the dungeon is restored with the clock paused, which keeps the timed steps
    // near the busy starting condition.
    if (++steps == 2000) {
      state.PauseTiming();
      dungeon.Restore();
      steps = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  int heroes = 0, monsters = 0;
  // The label counts the restored snapshot, not the state after the run.
  for (const Unit& u : dungeon.snapshot->UnitTable) {
    if (!u.id) continue;
    // A hero counts only when in a group that is not waiting outside; a monster counts when it has
    // a non-zero post.
    if (u.flags & FlagHero) heroes += u.group && !(dungeon.snapshot->GroupTable[u.group].state & GroupWaitingOutside);
    else monsters += u.post != 0;
  }
  state.SetLabel(std::to_string(heroes) + " heroes inside, " + std::to_string(monsters) + " monsters posted");
}
BENCHMARK(BM_SimStepBusyDungeon);

}  // namespace
