// dhqr-tool sim: a headless game from a seed or a save, driven by a script.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "dungeon/save_game.h"
#include "sim/sim_events.h"
#include "sim/sim_script.h"
#include "sim/sim_step.h"
#include "tools/dhqr/command.h"

namespace {

bool ParseCount(const char* text, long long max, long long* value) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (!*text || *end || v < 0 || v > max) return false;
  *value = v;
  return true;
}

int Run(int argc, char** argv) {
  long long seed = -1, steps = 20000;
  const char* load = nullptr;
  const char* script = nullptr;
  const char* save = nullptr;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--seed") && hasValue) {
      if (!ParseCount(argv[++i], 0xFFFFFFFFll, &seed)) return DhqrFail("--seed takes a number 0..4294967295");
    } else if (!std::strcmp(argv[i], "--steps") && hasValue) {
      if (!ParseCount(argv[++i], 100000000ll, &steps)) return DhqrFail("--steps takes a number 0..100000000");
    } else if (!std::strcmp(argv[i], "--load") && hasValue) {
      load = argv[++i];
    } else if (!std::strcmp(argv[i], "--script") && hasValue) {
      script = argv[++i];
    } else if (!std::strcmp(argv[i], "--save") && hasValue) {
      save = argv[++i];
    } else {
      return DhqrUsage();
    }
  }
  if (seed < 0) return DhqrUsage();

  std::string text;
  if (script) {
    std::ifstream in(script, std::ios::binary);
    if (!in) return DhqrFail("cannot read the script %s", script);
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
  } else {
    text = std::string(DemoDungeonScript()) + "run " + std::to_string(steps) + "\nstate\n";
  }

  if (StartScriptedGame(static_cast<uint32_t>(seed)) < 0) return DhqrFail("the new game could not be made");
  if (load) {
    std::string reason;
    if (ReadSaveFile(load, &reason) != 0) return DhqrFail("%s: %s", load, reason.c_str());
    BindFloor(State().CurrentFloor);
    RecountDungeon();
  }
  std::string out, error;
  const int status = RunSimScript(text, &out, &error);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  if (status != 0) return DhqrFail("%s", error.c_str());
  if (save) {
    UpdatePlayTime();
    if (State().PlayTime == 0) State().PlayTime = 1;  // a save of play time 0 would not load
    if (WriteSaveFile(save) != 0) return DhqrFail("cannot write %s", save);
  }
  return 0;
}

const char kDetails[] =
    "      A script has one command a line ('#' starts a comment):\n"
    "        dig X0 Y0 X1 Y1            digging strokes along the segment (map pixels)\n"
    "        floor K                    the current (and shown) floor\n"
    "        stairs X Y down|up         stairs as the stairs tool builds them (cells)\n"
    "        box X Y ITEM               a treasure box;  trap X Y KIND  a trap\n"
    "        buy KIND                   a Zombie (1) or Slime (4) for the reserve; prints its id\n"
    "        deploy ID X Y post|nopost  posts a reserve monster at a cell\n"
    "        level ID LEVELS            the monster levels up that many times\n"
    "        set funds|essence|renown|difficulty|tutorial V\n"
    "        run STEPS                  that many simulation steps\n"
    "        battle [STAGES]            a whole battle (at most STAGES won stages): prints\n"
    "                                   {\"stage\",\"lost\",\"newBest\",\"bestStage\",\"steps\"}\n"
    "        state                      one line of JSON describing the game";

DhqrRegistrar g_sim({"sim", "--seed N [--load SAVE] [--script FILE] [--steps S] [--save OUT]",
                     "runs a headless game (a script, or the demonstration dungeon) and prints its state; a new "
                     "game starts with the tutorial finished unless the script says set tutorial N", Run, kDetails});

}  // namespace
