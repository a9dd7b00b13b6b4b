// dhqr-tool sim: a headless game from a seed or a save, driven by a script.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "dungeon/chronicle.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "dungeon/save_game.h"
#include "sim/auto_game.h"
#include "sim/sim_events.h"
#include "sim/sim_script.h"
#include "sim/sim_step.h"
#include "tools/dhqr/command.h"

namespace {

// Decimal only. Empty text, trailing characters, negative values and values above max are refused,
// and value is left untouched when that happens.
bool ParseCount(const char* text, long long max, long long* value) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (!*text || *end || v < 0 || v > max) return false;
  *value = v;
  return true;
}

// Steps run 31 to a game second: step 1860 is 60 seconds, "0:01:00", and step 111600 is "1:00:00".
// Hours are not wrapped.
std::string GameTime(uint32_t step) {
  const uint32_t seconds = step / 31;
  char text[32];
  std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// Writes a header row, then one CSV row per timeline entry in report order.
int WriteTimeline(const char* path, const AutoGameReport& report) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return DhqrFail("cannot write %s", path);
  out << "minute,renown,rank,funds,essence,treasure_worth,monsters,heroes_inside,heroes_killed,heroes_satisfied,"
         "research_level\n";
  for (const AutoTimelineRow& r : report.timeline)
    out << r.minute << ',' << r.renown << ',' << r.rank << ',' << r.funds << ',' << r.essence << ',' << r.treasureWorth
        << ',' << r.monsters << ',' << r.heroesInside << ',' << r.heroesKilled << ',' << r.heroesSatisfied << ','
        << r.researchLevel << '\n';
  // Closing flushes the buffer, so a write that fails late still sets the stream state checked on
  // the next line.
  out.close();
  if (!out) return DhqrFail("cannot write %s", path);
  return 0;
}

// The strategy player's game: its milestones as a table.
int RunAuto(long long seed, long long minutes, long long difficulty, const char* timeline, const char* save) {
  // The casts hold because Run bounds seed to 32 bits, difficulty to 0..4 and minutes to 100000.
  // Timeline rows are asked for only when a file will take them.
  AutoGameReport report;
  if (PlayAutoGame(static_cast<uint32_t>(seed), static_cast<int>(difficulty), static_cast<int>(minutes),
                   timeline != nullptr, &report) < 0)
    return DhqrFail("the new game could not be made");
  std::printf("seed %lld, difficulty %lld, %lld game minutes (a game minute is %d steps)\n", seed, difficulty, minutes,
              kStepsPerGameMinute);
  std::printf("%10s  %9s  %s\n", "step", "game time", "milestone");
  for (const AutoMilestone& m : report.milestones)
    std::printf("%10u  %9s  %s\n", m.step, GameTime(m.step).c_str(), m.what.c_str());
  std::printf("%s after %u steps (%s); boss visits %d\n", report.completed ? "completed" : "not completed",
              report.steps, GameTime(report.steps).c_str(), report.bossVisits);
  std::printf("monsters: %s\n", report.monsters.c_str());
  // A failed timeline has already printed its reason, so 1 is returned directly and no save is
  // written.
  if (timeline && WriteTimeline(timeline, report) != 0) return 1;
  if (save) {
    // Play time is brought up to date before the floor of 1 is applied.
    UpdatePlayTime();
    if (State().PlayTime == 0) State().PlayTime = 1;  // a save of play time 0 would not load
    if (WriteSaveFile(save) != 0) return DhqrFail("cannot write %s", save);
  }
  return 0;
}

// A seed of -1 means no --seed was given; the other defaults apply when their flag is absent.
int Run(int argc, char** argv) {
  long long seed = -1, steps = 20000, minutes = 720, difficulty = 1;
  bool automatic = false;
  const char* timeline = nullptr;
  const char* load = nullptr;
  const char* script = nullptr;
  const char* save = nullptr;
  for (int i = 1; i < argc; ++i) {
    // Flags that take a value match only when a value follows them, so a trailing `--seed` falls
    // through to the usage message. A repeated flag keeps its last value.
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
    } else if (!std::strcmp(argv[i], "--auto")) {
      automatic = true;
    } else if (!std::strcmp(argv[i], "--minutes") && hasValue) {
      if (!ParseCount(argv[++i], 100000, &minutes)) return DhqrFail("--minutes takes a number 0..100000");
    } else if (!std::strcmp(argv[i], "--difficulty") && hasValue) {
      if (!ParseCount(argv[++i], 4, &difficulty)) return DhqrFail("--difficulty takes a number 0..4");
    } else if (!std::strcmp(argv[i], "--timeline") && hasValue) {
      timeline = argv[++i];
    } else {
      return DhqrUsage();
    }
  }
  // --auto ignores --steps and passes on --save and --timeline. Without --auto, --minutes,
  // --difficulty and --timeline are parsed but not used.
  if (automatic) {
    if (seed < 0) seed = 1;
    if (load || script) return DhqrFail("--auto plays a new game of its own: no --load or --script");
    return RunAuto(seed, minutes, difficulty, timeline, save);
  }
  // Outside --auto a seed is required, even when a save is loaded.
  if (seed < 0) return DhqrUsage();

  std::string text;
  // The script is read whole, in binary mode, so its line endings are not changed.
  if (script) {
    std::ifstream in(script, std::ios::binary);
    if (!in) return DhqrFail("cannot read the script %s", script);
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
  } else {
    // The demonstration dungeon, then a run of --steps and a state line: with the default, "run
    // 20000" followed by "state".
    text = std::string(DemoDungeonScript()) + "run " + std::to_string(steps) + "\nstate\n";
  }

  // A game is always made from the seed first. A loaded save then replaces its state, and the
  // current floor and the dungeon counts are set up again from the loaded state.
  if (StartScriptedGame(static_cast<uint32_t>(seed)) < 0) return DhqrFail("the new game could not be made");
  if (load) {
    std::string reason;
    if (ReadSaveFile(load, &reason) != 0) return DhqrFail("%s: %s", load, reason.c_str());
    BindFloor(State().CurrentFloor);
    RecountDungeon();
  }
  std::string out, error;
  // The script's output is written before its status is checked, so the lines produced before a
  // failing command still appear, followed by the error.
  const int status = RunSimScript(text, &out, &error);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  if (status != 0) return DhqrFail("%s", error.c_str());
  // A save is written only when the whole script succeeded.
  if (save) {
    UpdatePlayTime();
    if (State().PlayTime == 0) State().PlayTime = 1;  // a save of play time 0 would not load
    if (WriteSaveFile(save) != 0) return DhqrFail("cannot write %s", save);
  }
  return 0;
}

// Details registered with the command, beside its usage and summary.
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
    "        set completion 1           as a boss's fall: the next step completes the game\n"
    "        run STEPS                  that many simulation steps\n"
    "        battle [STAGES]            a whole battle (at most STAGES won stages): prints\n"
    "                                   {\"stage\",\"lost\",\"newBest\",\"bestStage\",\"steps\"}\n"
    "        state                      one line of JSON describing the game\n"
    "      --auto: the strategy player (sim/auto_player.cpp) plays a new game of the seed\n"
    "      (default 1) at --difficulty D (0..4, default 1) for --minutes M game minutes\n"
    "      (default 720; a game minute is 1860 steps, a minute at the first speed) or until\n"
    "      it is completed, and prints each milestone's step and game time: floors opened,\n"
    "      research levels, rank bands, the first monster of each kind, the first hatching,\n"
    "      the boss's arrival and defeat, completion. --timeline FILE writes one CSV row a\n"
    "      game minute: minute, renown, rank, funds, essence, treasure_worth, monsters,\n"
    "      heroes_inside, heroes_killed, heroes_satisfied, research_level. --save OUT\n"
    "      writes the game reached (with its chronicle beside it) as a save file.";

// The usage string lists both forms; Run chooses between them by whether --auto was given.
DhqrRegistrar g_sim({"sim",
                     "--seed N [--load SAVE] [--script FILE] [--steps S] [--save OUT] | --auto [--seed N] "
                     "[--minutes M] [--difficulty D] [--timeline FILE] [--save OUT]",
                     "runs a headless game (a script, or the demonstration dungeon) and prints its state; a new "
                     "game starts with the tutorial finished unless the script says set tutorial N", Run, kDetails});

}  // namespace
