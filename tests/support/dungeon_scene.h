// Dungeon screens to draw: a dug-out first floor with stairs, boxes and traps,
// and the same floor crowded with monsters, invading parties, effects and
// ticker lines. Header-only so the benchmarks can use it without the test
// libraries. Needs the kit installed; the pictures are not loaded here.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/terrain_draw.h"
#include "dungeon/units.h"
#include "platform/kit.h"
#include "render/renderer.h"
#include "sim/effects.h"
#include "sim/new_game.h"
#include "text/font.h"
#include "text/text_layout.h"
#include "ui/dungeon_layout.h"

namespace dungeon_scene {

// What the dungeon screen shows after its set-up: floor 0 with its palettes,
// the map scrolled to (16, 16), time stopped.
inline void ShowFirstFloor() {
  State().ShownFloor = State().CurrentFloor = 0;
  BindFloor(0);
  TerrainPalettes() = FloorPalettes(0);
  MapScrollX = MapScrollY = 16;
  RunState& run = Run();
  run.GameSpeed = 0;
  run.SpeedSteps = 2;
  run.TerrainDirection = -1;
  DisabledCommands = 0;
}

// A new game whose first floor has a hall and corridors dug with the terrain
// tool, stairs down, two boxes (one still filling) and two traps (one
// springing), with floors 0 and 1 open.
inline void BuildDugFloor(uint32_t seed) {
  KitSeedRandom(seed);
  NewGame();
  ShowFirstFloor();
  SetCarveLimits(70, -128);
  // Strokes of the dig tool: a hall in the middle and corridors to the entrance.
  const int strokes[][4] = {{120, 150, 480, 150}, {120, 200, 480, 200}, {120, 250, 480, 250},
                            {120, 300, 480, 300}, {300, 60, 300, 380}, {540, 60, 540, 380},
                            {60, 340, 560, 340},  {80, 100, 80, 340},  {300, 60, 540, 60}};
  for (const auto& s : strokes) {
    int px = -1, py = -1;
    const int steps = std::max(std::abs(s[2] - s[0]), std::abs(s[3] - s[1])) / 6;
    for (int repeat = 0; repeat < 3; ++repeat)
      for (int i = 0; i <= steps; ++i)
        TerrainStroke(s[0] + (s[2] - s[0]) * i / steps, s[1] + (s[3] - s[1]) * i / steps, 60, -1, &px, &py);
  }
  RebuildWalls(0);
  GameState& st = State();
  st.UnlockedFloors = 3;
  st.Funds = 4321;
  st.Essence = 987;
  st.Renown = 12345;

  int x = 8, y = 21;
  PlaceCellObject(&x, &y, CellStairsDown);
  st.Installations[PlaceTreasureBox(14, 9, 3)].progress = kBuildFinished;
  st.Installations[PlaceTreasureBox(26, 15, 7)].progress = 4000;
  st.Installations[PlaceTrap(12, 15, 1)].progress = kBuildFinished;
  Installation& spring = st.Installations[PlaceTrap(24, 9, 3)];
  spring.progress = kBuildFinished;
  spring.activeTimer = 20;
  RecountDungeon();
}

inline Unit& PutUnit(int kind, int level, int group, float x, float y, float heading) {
  Unit& u = UnitById(CreateUnit(kind, 0, level));
  if (group) JoinGroup(group, u.id);
  u.level = static_cast<uint8_t>(level);
  u.floor = 0;
  u.x = x;
  u.y = y;
  u.heading = heading;
  OccupyCell(u, false);
  return u;
}

// A party inside the dungeon, walking down the hall in two rows.
inline void AddParty(int slot, int members, int firstKind, float x, float y) {
  Group& g = GroupById(PartyGroup(slot));
  g.state &= ~GroupWaitingOutside;
  g.targetX = 5;
  for (int i = 0; i < members; ++i)
    PutUnit(firstKind + (i + slot) % 8, 3 + i, PartyGroup(slot), x + 14 * (i % 4), y + 14 * (i / 4), 1.6f);
}

// The amount over a struck unit as the combat code shows it: one plain digit
// cell a character (280 + digit over a monster, 290 + digit over a hero),
// rising from 20 px above the unit.
inline void AddDamageNumber(const Unit& victim, int amount, int age) {
  char digits[12];
  const int count = std::snprintf(digits, sizeof digits, "%d", amount);
  const int base = IsHero(victim) ? 290 : 280;
  const float y = victim.y - static_cast<float>(TerrainLift(victim.floor, static_cast<int>(victim.x),
                                                            static_cast<int>(victim.y))) - 20.0f;
  for (int i = 0; i < count; ++i) {
    const int n = SpawnEffect(victim.x + static_cast<float>(10 * i - 5 * (count - 1)), y, base + digits[i] - '0', 0,
                              16, victim.floor);
    EffectEntry& e = State().EffectList[n];
    e.effectFlags = EffectMoving | EffectPlainProjectile;
    e.y = static_cast<int16_t>(e.y - age);  // risen one pixel a step
    e.age = static_cast<uint8_t>(age);
  }
}

// Writes a ticker line and starts it as TickerAdd would.
inline void AddTickerLine(const char* text) {
  MessageTicker& t = Ticker();
  std::snprintf(t.lines[t.next], kTickerLineSize, "%s", text);
  t.next = TickerAdd(t.next, MeasureLine(TextFonts[0], t.lines[t.next]), Run().GameSpeed);
}

// Floor 0 in the middle of a fight: a garrison of six with a boss mark, a
// second party at the gate, two parties inside (one hurt, one frozen,
// burning and levelling up), slashes, sparks and damage numbers, and ticker
// lines; time running at speed 1.
inline void BuildFight(uint32_t seed) {
  BuildDugFloor(seed);
  const int garrison = GarrisonGroup(0);
  const float monsterSpots[6][2] = {{200, 150}, {232, 150}, {264, 200}, {360, 200}, {420, 250}, {150, 300}};
  for (int i = 0; i < 6; ++i) {
    Unit& m = PutUnit(1 + 2 * i, 5 + i, garrison, monsterSpots[i][0], monsterSpots[i][1], 0.4f * i);
    if (i == 0) GiveMark(m, 1);
  }
  Unit& hurt = UnitById(GroupById(garrison).members[2]);
  hurt.hp = static_cast<int16_t>(hurt.maxHp / 3);

  AddParty(0, 6, 19, 280, 190);
  AddParty(1, 4, 27, 380, 290);
  Group& waiting = GroupById(PartyGroup(2));
  JoinGroup(PartyGroup(2), CreateUnit(23, 0, 8));
  waiting.state |= GroupWaitingOutside;
  waiting.entryTimer = 90;

  const Group& first = GroupById(PartyGroup(0));
  Unit& frozen = UnitById(first.members[1]);
  frozen.flags |= StateFrozen;
  frozen.hp = static_cast<int16_t>(frozen.maxHp / 2);
  Unit& burning = UnitById(first.members[2]);
  burning.flags |= StateBurning;
  burning.stateTimer = 5;
  Unit& levelled = UnitById(first.members[3]);
  levelled.flags |= StateLevelGlow;
  levelled.stateTimer = 10;
  Unit& struck = UnitById(first.members[4]);
  struck.stagger = 3;
  struck.facing = 2;
  struck.hp = 0;
  UnitById(GroupById(PartyGroup(1)).members[0]).flags |= 1u << kCastAnimShift;

  SpawnSlash(UnitById(GroupById(garrison).members[2]), 280, 200);
  SpawnEffect(300, 180, 160, 0, 12, 0);
  AddDamageNumber(hurt, 27, 4);
  AddDamageNumber(frozen, 8, 9);

  for (int id = 1; id < static_cast<int>(State().UnitHighWater); ++id) {
    Unit& u = UnitById(id);
    if (IsHero(u)) u.hero.satisfaction = static_cast<uint16_t>(120 * (id % 7)), u.hero.exploits = static_cast<uint16_t>(90 * (id % 5));
  }
  State().ProgressFlags |= ProgressCanTrain;
  State().BuildTool = 0;
  RecountDungeon();
  Run().GameSpeed = 1;
  Run().SimTick = 40;
  AddTickerLine("The party of Fighters entered the dungeon.");
  AddTickerLine("$1A hero fled in despair.$- Renown fell.");
  AddTickerLine("Treasure box filled: Long Sword");
}

// The busiest floor the screen has to draw: forty monsters and six full
// parties (48 heroes) on the shown floor, thirty effects and all fourteen
// ticker lines running.
inline void BuildBusyFloor(uint32_t seed) {
  BuildDugFloor(seed);
  const int garrison = GarrisonGroup(0);
  for (int i = 0; i < 40; ++i) {
    Unit& m = PutUnit(1 + i % 16, 1 + i % 30, i < kGarrisonLimit ? garrison : 0, 130.0f + 24 * (i % 14),
                      140.0f + 40 * (i / 14), 0.3f * i);
    m.group = static_cast<uint16_t>(garrison);
    if (i % 3 == 0) m.hp = static_cast<int16_t>(m.maxHp / 2);
  }
  for (int slot = 0; slot < kPartySlots; ++slot) AddParty(slot, kGroupMembers, 19, 130.0f + 60 * slot, 160.0f + 8 * slot);
  for (int i = 0; i < 30; ++i) {
    const float x = 140.0f + 11 * i, y = 150.0f + 5 * (i % 9);
    if (i % 10 == 0) {
      SpawnSlash(UnitById(1 + i), x, y);
    } else if (i % 10 == 5) {
      Unit& caster = UnitById(50 + i);
      const int n = SpawnProjectile(caster, x + 120, y + 60, 4, 30, 196);
      if (n >= 0) State().EffectList[n].age = 5;
    } else {
      SpawnEffect(x, y, i % 2 ? 280 + i % 10 : 160, i % 2, 12, 0);
    }
  }
  RecountDungeon();
  Run().GameSpeed = 2;
  State().BuildTool = 0;
  for (int i = 0; i < kTickerLines; ++i) AddTickerLine("$1A hero fell on B1.$- The party of Knights fled.");
}

}  // namespace dungeon_scene
