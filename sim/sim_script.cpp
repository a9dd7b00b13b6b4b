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
#include "sim/renown.h"
#include "sim/sim_common.h"
#include "sim/sim_events.h"
#include "sim/sim_step.h"

namespace {

// The virtual time one simulation step takes in a headless game: the
// generator is reseeded from the clock now and then, so time must move.
constexpr int64_t kStepUs = 32258;
// The terrain tool's brush strength and how far the pointer moves per frame
// while a script digs.
constexpr int kDigBrush = 60;
constexpr int kDigStep = 4;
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
  if (*end != 0 || v < -100000000 || v > 100000000) return false;
  *value = static_cast<int>(v);
  return true;
}

// The placement rules the building tools share: a cell inside 2..35 x 2..23,
// not in the entrance corner of floor 0, and no object at or next to it.
const char* PickCell(int x, int y, int floor) {
  if (x < 2 || x > 35 || y < 2 || y > 23) return "the cell lies outside the building area (2..35, 2..23)";
  if (floor == 0 && x >= 31 && y <= 5) return "nothing can be built in the entrance corner";
  int fx = x, fy = y;
  if (FindObjectNear(&fx, &fy, floor)) return "another object stands at or next to this cell";
  return nullptr;
}

bool FloorUnlocked(int floor) { return (State().UnlockedFloors >> floor) & 1; }

int MonsterCount() {
  int n = 0;
  for (uint32_t id = 1; id < State().UnitHighWater && id < kUnitSlots; ++id)
    if (InUse(UnitById(static_cast<int>(id))) && !IsHero(UnitById(static_cast<int>(id)))) ++n;
  return n;
}

const char* Stairs(int x, int y, const std::string& direction) {
  GameState& s = State();
  const int floor = s.CurrentFloor;
  bool down;
  if (direction == "down") down = true;
  else if (direction == "up") down = false;
  else return "the direction must be down or up";
  if (floor == 0 && !down) return "floor 0 has no stairs up (its way out is the entrance)";
  if (floor == 5 && down) return "floor 5 has no stairs down";
  if (!FloorUnlocked(floor)) return "this floor is not open yet";
  if (const char* why = PickCell(x, y, floor)) return why;
  const int target = down ? floor + 1 : floor - 1;
  if (target == 0 && x >= 31 && y <= 5) return "nothing can be built in the entrance corner";
  int ox = x, oy = y;
  if (FindObjectNear(&ox, &oy, target)) {
    if (CellAt(target, ox, oy).kind == CellStairsUp || CellAt(target, ox, oy).kind == CellStairsDown)
      TerrainChanged(target);
    Events().NamedSound("DATA\\del_kyoten.ogg");
    ClearCellObject(ox, oy, target);
  }
  if (down && !FloorUnlocked(target)) {
    if (PayCost(FloorUnlockCost[floor], 0) != 0) return "not enough Funds to open the next floor";
    s.UnlockedFloors = static_cast<uint8_t>(s.UnlockedFloors | (1u << target));
  }
  Events().NamedSound("DATA\\cre_kyoten.ogg");
  int cx = x, cy = y;
  PlaceCellObject(&cx, &cy, down ? CellStairsDown : CellStairsUp);
  SpawnEffectAtCell(cx, cy, 12, 0, 12, floor);
  SpawnEffectAtCell(cx, cy, 0, 2, 12, floor);
  BindCurrentFloor(target);
  PlaceCellObject(&cx, &cy, down ? CellStairsUp : CellStairsDown);
  BindCurrentFloor(floor);
  if (!(s.ProgressFlags & ProgressStairsGift)) {
    s.ProgressFlags |= ProgressStairsGift;
    if (MonsterCount() < 42) GrantGiftEgg();
  }
  RecountDungeon();
  return nullptr;
}

int PlacedWorth() {
  int worth = 0;
  for (const Cell& c : State().CellGrid)
    if (c.kind == CellTreasureBox && c.installation)
      worth += ItemDefs[State().Installations[c.installation].content].worth;
  return worth;
}

const char* Box(int x, int y, int item) {
  GameState& s = State();
  const int floor = s.CurrentFloor;
  if (!FloorUnlocked(floor)) return "this floor is not open yet";
  if (const char* why = PickCell(x, y, floor)) return why;
  if (item < 0 || item >= kItemDefCount) return "no such item";
  if (item >= s.ResearchLevel) return "that item has not been researched yet";
  if (s.FloorCounters[floor][CountBoxes] >= 7) return "the floor already holds 7 treasure boxes";
  if (s.BoxesPerItem[item] >= ItemDefs[item].maxBoxes) return "no more boxes of that item may be placed";
  Events().NamedSound("DATA\\cre_kyoten.ogg");
  if (!PlaceTreasureBox(x, y, item)) return "every installation slot is in use";
  SpawnEffectAtCell(x, y, 24, 0, 12, floor);
  RecountDungeon();
  s.BestTreasure = static_cast<uint16_t>(std::max<int>(s.BestTreasure, PlacedWorth()));
  return nullptr;
}

const char* Trap(int x, int y, int kind) {
  GameState& s = State();
  const int floor = s.CurrentFloor;
  if (!FloorUnlocked(floor)) return "this floor is not open yet";
  if (const char* why = PickCell(x, y, floor)) return why;
  if (kind < 0 || kind >= kTrapDefCount) return "no such trap";
  if (!(s.TrapAvailable[kind] & 1)) {
    const TrapDef& def = TrapDefs[kind];
    if (s.Funds < def.placeFunds || s.Essence < def.placeEssence)
      return "not enough Funds or Essence to make that trap available";
    AddFunds(-def.placeFunds);
    AddEssence(-def.placeEssence);
    s.TrapAvailable[kind] |= 1;
  }
  if (s.FloorCounters[floor][CountTraps] >= 3) return "the floor already holds 3 traps";
  if (!PlaceTrap(x, y, kind)) return "every installation slot is in use";
  SpawnEffectAtCell(x, y, 24, 0, 12, floor);
  RecountDungeon();
  return nullptr;
}

const char* Deploy(int id, int x, int y, const std::string& post) {
  if (id < 1 || id > kMaxUnitId || !InUse(UnitById(id))) return "no unit with that id";
  Unit& u = UnitById(id);
  if (IsHero(u)) return "heroes cannot be posted";
  if (!IsOutside(u)) return "that monster is already in the dungeon";
  if (u.hp <= 0) return "that monster is down";
  if (post != "post" && post != "nopost") return "expected post or nopost";
  const int floor = State().CurrentFloor;
  if (!FloorUnlocked(floor)) return "this floor is not open yet";
  int message = 0;
  const int result = DeployMonster(u, static_cast<float>(x * kCellSize + 8), static_cast<float>(y * kCellSize + 8),
                                   floor, post == "post" ? PostKeep : PostNone, &message);
  if (result == DeployRefused) return message == 376 ? "eggs may only be posted on floors 5 and 6" : "no room there";
  if (result == DeployPostOnly) return "the floor's garrison is full";
  RecountDungeon();
  return nullptr;
}

// Steps 0..15 run the tutorial from that step; later ones count as finished.
void SetTutorialStep(int step) {
  GameState& s = State();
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
    KitSleepUs(kStepUs);
    SimStep();
  }
}

// A stage that has not ended after this many steps is reported as stuck.
constexpr int kStageStepLimit = 200000;

bool AnyMonster() {
  for (uint32_t id = 1; id < State().UnitHighWater && id < kUnitSlots; ++id)
    if (InUse(UnitById(static_cast<int>(id))) && !IsHero(UnitById(static_cast<int>(id)))) return true;
  return false;
}

// A whole battle as the battle scene fights it, without the pictures: stages
// until the monsters lose (or maxStages are won), then the dungeon back.
const char* Battle(int maxStages, std::string* out) {
  if (!AnyMonster()) return "a battle needs at least one monster";
  std::unique_ptr<BattleBackup> backup = EnterBattleMode();
  if (!backup) return "out of memory";
  const char* why = nullptr;
  long long steps = 0;
  if (StartBattleField() < 0) why = "quit while the field was made";
  while (!why) {
    BeginStage();
    int stageSteps = 0;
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
  const bool won = Run().MonsterArmyForce > 0;
  const int stage = Run().BattleStage;
  // As in the game, the best stage is the one a battle was lost at.
  const bool best = !why && !won && RecordBestStage();
  LeaveBattleMode(*backup);
  if (why) return why;
  char line[160];
  std::snprintf(line, sizeof line, "{\"stage\":%d,\"lost\":%s,\"newBest\":%s,\"bestStage\":%u,\"steps\":%lld}\n",
                stage, won ? "false" : "true", best ? "true" : "false", State().Stats[StatBestStage], steps);
  *out += line;
  return nullptr;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// One line; nullptr when done, else why it could not be carried out.
const char* Execute(const std::vector<std::string>& w, std::string* out) {
  const std::string& op = w[0];
  std::vector<int> n;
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
    // Off the map a segment only costs time: the strokes are clamped to it.
    for (int i = 0; i < 4; ++i)
      if (n[i] < 0 || n[i] >= (i % 2 ? kHeightmapHeight : kHeightmapWidth))
        return "dig points lie on the map (X 0..607, Y 0..431)";
    if (!FloorUnlocked(s.CurrentFloor)) return "this floor is not open yet";
    BindCurrentFloor(s.CurrentFloor);
    // The pointer dragged along the segment with the button held: one stroke a
    // frame, the pointer moving kDigStep pixels a frame.
    const int dx = n[2] - n[0], dy = n[3] - n[1];
    const int frames = std::max(std::abs(dx), std::abs(dy)) / kDigStep;
    int px = -1, py = -1;
    for (int f = 0; f <= frames; ++f) {
      const int x = frames ? n[0] + dx * f / frames : n[0];
      const int y = frames ? n[1] + dy * f / frames : n[1];
      TerrainStroke(x, y, kDigBrush, -1, &px, &py);
    }
    RebuildWalls(s.CurrentFloor);
    return nullptr;
  }
  if (op == "floor") {
    if (w.size() != 2 || !numbers(1, 1) || n[0] < 0 || n[0] >= kFloorCount) return "usage: floor K (0..5)";
    s.ShownFloor = static_cast<uint8_t>(n[0]);
    BindCurrentFloor(n[0]);
    return nullptr;
  }
  if (op == "stairs") {
    if (w.size() != 4 || !numbers(1, 2)) return "usage: stairs X Y down|up";
    return Stairs(n[0], n[1], w[3]);
  }
  if (op == "box") {
    if (w.size() != 4 || !numbers(1, 3)) return "usage: box X Y ITEM";
    return Box(n[0], n[1], n[2]);
  }
  if (op == "trap") {
    if (w.size() != 4 || !numbers(1, 3)) return "usage: trap X Y KIND";
    return Trap(n[0], n[1], n[2]);
  }
  if (op == "buy") {
    if (w.size() != 2 || !numbers(1, 1)) return "usage: buy KIND";
    if (n[0] != KindZombie && n[0] != KindSlime) return "only Zombies (1) and Slimes (4) can be bought";
    int message = 0;
    const int id = BuyMonster(n[0], &message);
    if (!id) return message == 355 ? "too many monsters for the open floors" : "not enough Funds or Essence";
    *out += std::to_string(id) + "\n";
    return nullptr;
  }
  if (op == "level") {
    if (w.size() != 3 || !numbers(1, 2) || n[1] < 1) return "usage: level ID LEVELS";
    if (n[0] < 1 || n[0] > kMaxUnitId || !InUse(UnitById(n[0])) || IsHero(UnitById(n[0])))
      return "no monster with that id";
    LevelUp(UnitById(n[0]), std::min(n[1], 98));
    return nullptr;
  }
  if (op == "deploy") {
    if (w.size() != 5 || !numbers(1, 3)) return "usage: deploy ID X Y post|nopost";
    return Deploy(n[0], n[1], n[2], w[4]);
  }
  if (op == "set") {
    constexpr const char* kUsage = "usage: set funds|essence|renown|difficulty|tutorial V";
    if (w.size() != 3 || !numbers(2, 1)) return kUsage;
    const int v = n[0];
    if (w[1] == "funds") s.Funds = static_cast<int16_t>(std::clamp(v, 0, 9999));
    else if (w[1] == "essence") s.Essence = static_cast<int16_t>(std::clamp(v, 0, 9999));
    else if (w[1] == "renown") s.Renown = std::clamp(v, 0, 999999);
    else if (w[1] == "difficulty") Options.optionFlags = WithDifficulty(Options.optionFlags, std::clamp(v, 0, 4));
    else if (w[1] == "tutorial") SetTutorialStep(std::clamp(v, 0, 255));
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
  SimLogClear();
  ClearTicker();
  return 0;
}

int RunSimScript(const std::string& script, std::string* out, std::string* error) {
  std::istringstream in(script);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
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
  if (SimLogDropped() > 0) {
    j += Quote((std::to_string(SimLogDropped()) + " earlier lines were dropped").c_str());
    first = false;
  }
  for (int i = 0; i < SimLogCount(); ++i) {
    if (!first) j += ",";
    j += Quote(SimLogLine(i));
    first = false;
  }
  SimLogClear();
  return j + "]}";
}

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
