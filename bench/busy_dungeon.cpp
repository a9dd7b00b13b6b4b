#include "bench/busy_dungeon.h"

#include <cstring>
#include <string>

#include "dungeon/units.h"
#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "sim/sim_script.h"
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

}  // namespace

BusyDungeon::BusyDungeon() {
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
      const int id = CreateUnit(i % 2 ? KindSlime : KindZombie, 0, 3 + i);
      if (!id) break;
      const int x = 8 + (i % 4) * 4, y = 4 + (i / 4) * 16;
      std::string line = "floor " + std::to_string(floor) + "\ndeploy " + std::to_string(id) + " " +
                         std::to_string(x) + " " + std::to_string(y) + " post\n";
      RunSimScript(line, &out, &error);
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

void BusyDungeon::Restore() const {
  std::memcpy(&State(), snapshot.get(), sizeof(GameState));
  Run() = run;
}

const BusyDungeon& SharedBusyDungeon() {
  static const BusyDungeon dungeon;
  return dungeon;
}

