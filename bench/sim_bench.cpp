// Simulation steps per second in a busy dungeon: six parties inside and 40
// monsters posted over six dug-out floors.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "dungeon/units.h"
#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "sim/effects.h"
#include "sim/sim_common.h"
#include "sim/sim_script.h"
#include "sim/sim_step.h"
#include "sim/waves.h"

namespace {

std::string BusyDungeonScript() {
  std::string s = "set funds 9999\nset essence 9999\n";
  for (int floor = 0; floor < 6; ++floor) {
    s += "floor " + std::to_string(floor) + "\n";
    // Three halls joined by a corridor, and the entrance corridor on floor 0.
    if (floor == 0) s += "dig 536 60 420 60\n";
    s += "dig 420 60 420 360\ndig 420 360 100 360\ndig 100 360 100 60\ndig 100 60 420 60\n";
    s += "dig 260 60 260 360\n";
    if (floor < 5) s += "stairs 7 " + std::to_string(floor % 2 ? 5 : 20) + " down\n";
    s += "box 16 12 0\n";
  }
  s += "floor 0\n";
  return s;
}

struct BusyDungeon {
  std::unique_ptr<GameState> snapshot = std::make_unique<GameState>();
  RunState run{};

  BusyDungeon() {
    static HeadlessKit kit;
    KitUseBackend(&kit);
    KitInit();
    StartScriptedGame(7);
    std::string out, error;
    RunSimScript(BusyDungeonScript(), &out, &error);
    // 40 monsters: six posted on every floor's garrison, four more in reserve with posts.
    for (int floor = 0; floor < 6; ++floor) {
      for (int i = 0; i < 7; ++i) {
        if (floor * 7 + i >= 40) break;
        int message = 0;
        const int id = CreateUnit(i % 2 ? KindSlime : KindZombie, 0, 3 + i);
        if (!id) break;
        const int x = 8 + (i % 4) * 4, y = 4 + (i / 4) * 16;
        std::string line = "floor " + std::to_string(floor) + "\ndeploy " + std::to_string(id) + " " +
                           std::to_string(x) + " " + std::to_string(y) + " post\n";
        RunSimScript(line, &out, &error);
        (void)message;
      }
    }
    RunSimScript("floor 0\nrun 1\n", &out, &error);
    // Six parties of eight, let in one after another so that each finds room
    // at the entrance.
    State().Renown = 20000;
    for (int p = 0; p < kPartySlots; ++p) {
      const int classes[5] = {19 + p, 20, 21, 23, 25};
      const int group = FormParty(400, 8, classes, 20000, 40);
      if (group > 0) PartyEnter(group);
      RunSimScript("run 60\n", &out, &error);
    }
    std::memcpy(snapshot.get(), &State(), sizeof(GameState));
    run = Run();
  }

  void Restore() const {
    std::memcpy(&State(), snapshot.get(), sizeof(GameState));
    Run() = run;
  }
};

void BM_SimStepBusyDungeon(benchmark::State& state) {
  static BusyDungeon dungeon;
  dungeon.Restore();
  int steps = 0;
  for (auto _ : state) {
    SimStep();
    if (++steps == 2000) {
      state.PauseTiming();
      dungeon.Restore();
      steps = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  int heroes = 0, monsters = 0;
  for (const Unit& u : dungeon.snapshot->UnitTable) {
    if (!u.id) continue;
    if (u.flags & FlagHero) heroes += u.group && !(dungeon.snapshot->GroupTable[u.group].state & GroupWaitingOutside);
    else monsters += u.post != 0;
  }
  state.SetLabel(std::to_string(heroes) + " heroes inside, " + std::to_string(monsters) + " monsters posted");
}
BENCHMARK(BM_SimStepBusyDungeon);

}  // namespace
