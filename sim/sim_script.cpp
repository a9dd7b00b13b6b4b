/*
 * Plays text scripts against a headless game. StartScriptedGame must run first: it makes a new
 * game whose course depends only on the seed and the script. RunSimScript splits each line into
 * words, and Execute maps the first word to a player action or a direct state change, stopping at
 * the first refused line. Outputs such as bought ids, battle results and state snapshots are
 * appended to out. SimStateJson reports the counters, parties, units, installations and event log
 * as JSON and clears the log.
 */
#include "sim/sim_script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "platform/headless_kit.h"
#include "resources/options.h"
#include "sim/battle.h"
#include "sim/effects.h"
#include "sim/growth.h"
#include "sim/new_game.h"
#include "sim/player_actions.h"
#include "sim/renown.h"
#include "sim/sim_common.h"
#include "sim/sim_events.h"
#include "sim/sim_step.h"

namespace {

// The virtual time one simulation step takes in a headless game: the
// generator is reseeded from the clock now and then, so time must move.
constexpr int64_t kStepUs = 32258;
// The first tutorial step beyond its last one.
constexpr int kTutorialFinishedStep = 16;

std::string Quote(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

bool ParseInt(const std::string& word, int* value) {
  if (word.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  // The whole word must be a base-10 number within ±100000000: "12x" fails and "-5" passes.
  if (*end != 0 || v < -100000000 || v > 100000000) return false;
  *value = static_cast<int>(v);
  return true;
}

// Steps 0..15 run the tutorial from that step; later ones count as finished.
void SetTutorialStep(int step) {
  GameState& s = State();
  // Steps above 255 wrap in the uint8_t cast; Execute clamps to 0..255 first.
  s.TutorialStep = static_cast<uint8_t>(step);
  if (step < kTutorialFinishedStep) s.ProgressFlags &= ~ProgressTutorialDone;
  else s.ProgressFlags |= ProgressTutorialDone;
}

void RunSteps(int steps) {
  // Starting time recomputes the floors and the derived values.
  RebuildAllWalls();
  BindCurrentFloor(State().CurrentFloor);
  RecountDungeon();
  for (int i = 0; i < steps; ++i) {
    // The virtual clock moves before each step, so the clock-based reseeding sees time pass.
    KitSleepUs(kStepUs);
    SimStep();
  }
}

// A stage that has not ended after this many steps is reported as stuck.
constexpr int kStageStepLimit = 200000;

// A whole battle as the battle scene fights it, without the pictures: stages
// until the monsters lose (or maxStages are won), then the dungeon back.
const char* Battle(int maxStages, std::string* out) {
  if (MonsterCount() == 0) return "a battle needs at least one monster";
  // From here on, every path restores the dungeon through LeaveBattleMode before returning.
  std::unique_ptr<BattleBackup> backup = EnterBattleMode();
  if (!backup) return "out of memory";
  const char* why = nullptr;
  long long steps = 0;
  if (StartBattleField() < 0) why = "quit while the field was made";
  while (!why) {
    BeginStage();
    int stageSteps = 0;
    // Each stage runs until it ends or hits the step limit. UpdateArmyForces after every step
    // keeps the force used to judge the outcome current.
    while (!StageOver() && stageSteps < kStageStepLimit) {
      KitSleepUs(kStepUs);
      SimStep();
      UpdateArmyForces();
      ++stageSteps;
    }
    steps += stageSteps;
    if (!StageOver()) why = "a stage did not end within 200000 steps";
    else if (Run().MonsterArmyForce <= 0 || Run().BattleStage >= maxStages) break;
    else if (NextStage() < 0) why = "quit while the field was made";
  }
  // Monsters with force left means the battle stopped at maxStages.
  const bool won = Run().MonsterArmyForce > 0;
  const int stage = Run().BattleStage;
  // As in the game, the best stage is the one a battle was lost at.
  const bool best = !why && !won && RecordBestStage();
  LeaveBattleMode(*backup);
  if (why) return why;
  char line[160];
  // bestStage is read after the dungeon is restored, so it includes any new record.
  std::snprintf(line, sizeof line, "{\"stage\":%d,\"lost\":%s,\"newBest\":%s,\"bestStage\":%u,\"steps\":%lld}\n",
                stage, won ? "false" : "true", best ? "true" : "false", State().Stats[StatBestStage], steps);
  *out += line;
  return nullptr;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  // Everything from # on is a comment: "dig 1 2 # note" gives dig, 1, 2.
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// One line; nullptr when done, else why it could not be carried out.
const char* Execute(const std::vector<std::string>& w, std::string* out) {
  const std::string& op = w[0];
  std::vector<int> n;
  // Fills n with count integers starting at word `from`; false when there are too few words or one
  // fails ParseInt.
  const auto numbers = [&](size_t from, size_t count) {
    if (w.size() < from + count) return false;
    n.clear();
    for (size_t i = from; i < from + count; ++i) {
      int v;
      if (!ParseInt(w[i], &v)) return false;
      n.push_back(v);
    }
    return true;
  };
  GameState& s = State();
  if (op == "dig") {
    if (w.size() != 5 || !numbers(1, 4)) return "usage: dig X0 Y0 X1 Y1";
    // Map pixels, whereas box, trap, stairs and deploy take cells.
    return DigSegment(n[0], n[1], n[2], n[3]);
  }
  if (op == "floor") {
    if (w.size() != 2 || !numbers(1, 1) || n[0] < 0 || n[0] >= kFloorCount) return "usage: floor K (0..5)";
    // Sets both the shown floor and the current floor, so later actions work there.
    s.ShownFloor = static_cast<uint8_t>(n[0]);
    BindCurrentFloor(n[0]);
    return nullptr;
  }
  if (op == "stairs") {
    if (w.size() != 4 || !numbers(1, 2) || (w[3] != "down" && w[3] != "up")) return "usage: stairs X Y down|up";
    return BuildStairs(n[0], n[1], w[3] == "down");
  }
  if (op == "box") {
    if (w.size() != 4 || !numbers(1, 3)) return "usage: box X Y ITEM";
    return BuildBox(n[0], n[1], n[2]);
  }
  if (op == "trap") {
    if (w.size() != 4 || !numbers(1, 3)) return "usage: trap X Y KIND";
    return BuildTrap(n[0], n[1], n[2]);
  }
  if (op == "buy") {
    if (w.size() != 2 || !numbers(1, 1)) return "usage: buy KIND";
    int id = 0;
    if (const char* why = Buy(n[0], &id)) return why;
    *out += std::to_string(id) + "\n";
    return nullptr;
  }
  if (op == "level") {
    if (w.size() != 3 || !numbers(1, 2) || n[1] < 1) return "usage: level ID LEVELS";
    if (n[0] < 1 || n[0] > kMaxUnitId || !InUse(UnitById(n[0])) || IsHero(UnitById(n[0])))
      return "no monster with that id";
    // At most 98 levels per command; heroes are refused.
    LevelUp(UnitById(n[0]), std::min(n[1], 98));
    return nullptr;
  }
  if (op == "deploy") {
    if (w.size() != 5 || !numbers(1, 3) || (w[4] != "post" && w[4] != "nopost"))
      return "usage: deploy ID X Y post|nopost";
    return Deploy(n[0], n[1], n[2], w[4] == "post");
  }
  if (op == "set") {
    constexpr const char* kUsage = "usage: set funds|essence|renown|difficulty|tutorial|completion V";
    if (w.size() != 3 || !numbers(2, 1)) return kUsage;
    const int v = n[0];
    // These write the counters directly: no flash, no chronicle entry and no rank update, unlike
    // AddFunds or AddRenown.
    if (w[1] == "funds") s.Funds = static_cast<int16_t>(std::clamp(v, 0, 9999));
    else if (w[1] == "essence") s.Essence = static_cast<int16_t>(std::clamp(v, 0, 9999));
    else if (w[1] == "renown") s.Renown = std::clamp(v, 0, 999999);
    else if (w[1] == "difficulty") Options.optionFlags = WithDifficulty(Options.optionFlags, std::clamp(v, 0, 4));
    else if (w[1] == "tutorial") SetTutorialStep(std::clamp(v, 0, 255));
    else if (w[1] == "completion") s.BossFlags = v ? s.BossFlags | BossCompletion : s.BossFlags & ~BossCompletion;
    else return kUsage;
    return nullptr;
  }
  if (op == "run") {
    if (w.size() != 2 || !numbers(1, 1) || n[0] < 0) return "usage: run STEPS";
    RunSteps(n[0]);
    return nullptr;
  }
  if (op == "battle") {
    if (w.size() > 2 || (w.size() == 2 && (!numbers(1, 1) || n[0] < 1))) return "usage: battle [STAGES]";
    // STAGES, when given, must be at least 1.
    return Battle(w.size() == 2 ? n[0] : 1 << 30, out);
  }
  if (op == "state") {
    if (w.size() != 1) return "usage: state";
    *out += SimStateJson() + "\n";
    return nullptr;
  }
  return "unknown command";
}

}  // namespace

int StartScriptedGame(uint32_t seed) {
  InstallSimulation();
  // Monster growth reseeds the generator from the millisecond tick: a headless
  // game starts its clock at tick 0 so that only the seed and the script count.
  if (auto* headless = dynamic_cast<HeadlessKit*>(KitActiveBackend())) {
    // The tick wraps every 2^31 milliseconds; moving to the next multiple of that, in
    // microseconds, makes the tick read 0. A clock already on a multiple is left alone.
    constexpr int64_t kTickWrapUs = (int64_t{1} << 31) * 1000;
    const int64_t now = headless->NowUs();
    if (now % kTickWrapUs) headless->AdvanceUs(kTickWrapUs - now % kTickWrapUs);
  }
  KitSeedRandom(seed);
  if (NewGame() < 0) return -1;
  // The new game reseeds from the clock; the seed keeps deciding the game.
  KitSeedRandom(seed ^ State().DungeonSeed);
  // Scripts play past the tutorial (so the difficulty raises the waves) unless
  // they reopen it with `set tutorial N`.
  SetTutorialStep(kTutorialFinishedStep);
  // The first state snapshot then shows only events from the script.
  SimLogClear();
  ClearTicker();
  return 0;
}

int RunSimScript(const std::string& script, std::string* out, std::string* error) {
  std::istringstream in(script);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines still count, so error line numbers match the script text.
    ++number;
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    if (const char* why = Execute(words, out)) {
      *error = "line " + std::to_string(number) + " (" + line + "): " + why;
      return 1;
    }
  }
  return 0;
}

std::string SimStateJson() {
  const GameState& s = State();
  std::string j;
  char buffer[512];
  std::snprintf(buffer, sizeof buffer,
                "{\"tick\":%u,\"funds\":%d,\"essence\":%d,\"renown\":%d,\"rank\":%d,\"bestRank\":%d,"
                "\"heroesKilled\":%u,\"monstersLost\":%u,\"researchLevel\":%d,\"treasureWorth\":%d,\"bestStage\":%u,"
                "\"parties\":[",
                Run().SimTick, s.Funds, s.Essence, s.Renown, s.DisplayRank, static_cast<int32_t>(s.Stats[StatDungeonRank]),
                s.Stats[StatHeroesKilled], s.Stats[StatMonstersLost], s.ResearchLevel, s.TreasureWorth,
                s.Stats[StatBestStage]);
  j += buffer;
  bool first = true;
  // Party slots with no group or no members are left out.
  for (int slot = 0; slot < kPartySlots; ++slot) {
    const int g = PartyGroup(slot);
    if (!g) continue;
    const Group& party = GroupById(g);
    const int members = GroupCount(party);
    if (members == 0) continue;
    std::snprintf(buffer, sizeof buffer, "%s{\"slot\":%d,\"group\":%d,\"members\":%d,\"waiting\":%s,\"home\":%s}",
                  first ? "" : ",", slot, g, members, (party.state & GroupWaitingOutside) ? "true" : "false",
                  (party.info & GroupHeadingHome) ? "true" : "false");
    j += buffer;
    first = false;
  }
  j += "],\"units\":[";
  first = true;
  // Units are scanned up to the high-water id, and slots not in use are skipped.
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    const Unit& u = s.UnitTable[id];
    if (!InUse(u)) continue;
    std::snprintf(buffer, sizeof buffer,
                  "%s{\"id\":%u,\"kind\":%d,\"level\":%d,\"hp\":%d,\"maxHp\":%d,\"floor\":%d,\"hero\":%s,\"x\":%d,"
                  "\"y\":%d,\"group\":%d,\"inside\":%s,\"exp\":%d}",
                  first ? "" : ",", id, u.kind, u.level, u.hp, u.maxHp, u.floor, IsHero(u) ? "true" : "false",
                  static_cast<int>(u.x), static_cast<int>(u.y), u.group, IsOutside(u) ? "false" : "true", u.exp);
    j += buffer;
    first = false;
  }
  j += "],\"installations\":[";
  first = true;
  // Slot 0 is never reported.
  for (int i = 1; i < kInstallationSlots; ++i) {
    const Installation& inst = s.Installations[i];
    if (inst.type == InstallationFree) continue;
    std::snprintf(buffer, sizeof buffer, "%s{\"type\":%d,\"content\":%d,\"x\":%d,\"y\":%d,\"floor\":%d,\"progress\":%d}",
                  first ? "" : ",", inst.type, inst.content, inst.x, inst.y, inst.floor, inst.progress);
    j += buffer;
    first = false;
  }
  j += "],\"log\":[";
  first = true;
  // A dropped count becomes the first log entry, so a reader knows the log is incomplete.
  if (SimLogDropped() > 0) {
    j += Quote((std::to_string(SimLogDropped()) + " earlier lines were dropped").c_str());
    first = false;
  }
  for (int i = 0; i < SimLogCount(); ++i) {
    if (!first) j += ",";
    j += Quote(SimLogLine(i));
    first = false;
  }
  // Each log line is reported once: the snapshot empties the log.
  SimLogClear();
  return j + "]}";
}

// A ready-made script for RunSimScript: it sets money, digs corridors in map pixels, places item-0
// boxes and a trap by cell, buys two kind-4 monsters and posts units 1 and 2.
const char* DemoDungeonScript() {
  return
      "# A long corridor from the entrance winds past treasure to a den where a\n"
      "# Slime guards the last boxes, and on to a dead end where a second Slime\n"
      "# waits. Heroes who get past the first one leave satisfied and spread the\n"
      "# dungeon's name; the ones who fall pay for research and feed the Slimes.\n"
      "set funds 600\n"
      "set essence 300\n"
      "dig 536 60 120 60\n"
      "dig 120 60 120 360\n"
      "dig 120 360 420 360\n"
      "dig 420 360 420 260\n"
      "dig 380 300 460 300\n"
      "dig 420 260 520 260\n"
      "dig 520 260 520 110\n"
      "box 20 4 0\n"
      "box 8 12 0\n"
      "box 15 21 0\n"
      "box 27 16 0\n"
      "box 32 12 0\n"
      "trap 13 4 0\n"
      "buy 4\n"
      "buy 4\n"
      "deploy 1 26 18 post\n"
      "deploy 2 32 7 post\n";
}
