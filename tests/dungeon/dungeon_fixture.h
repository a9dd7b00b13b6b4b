// A zeroed game state with floor 0 bound, and helpers to shape small maps.
#pragma once

#include <cstring>

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "tests/support/headless.h"

class DungeonTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::memset(&State(), 0, sizeof(GameState));
    std::memset(&::Run(), 0, sizeof(RunState));  // gtest has a Run() of its own
    SetBattleMode(false);
    BindFloor(0);
  }
  // Every sample of the floor set to v, walls rebuilt.
  static void FillFloor(int floor, int16_t v) {
    BindFloor(floor);
    for (int i = 0; i < kHeightmapSamples; ++i) Terrain().samples[i] = v;
    RebuildWalls(floor);
  }
  // The samples of one cell set to v (walls not rebuilt).
  static void FillCell(int x, int y, int16_t v) {
    for (int sy = 0; sy < kCellSize; ++sy)
      for (int sx = 0; sx < kCellSize; ++sx)
        Terrain().samples[(y * kCellSize + sy) * kHeightmapWidth + x * kCellSize + sx] = v;
  }
  static Unit& PlaceUnit(int id, int floor, int cx, int cy, bool hero) {
    Unit& u = State().UnitTable[id];
    u = Unit{};
    u.id = static_cast<uint16_t>(id);
    u.floor = static_cast<uint8_t>(floor);
    u.x = static_cast<float>(cx * kCellSize + 8);
    u.y = static_cast<float>(cy * kCellSize + 8);
    u.hp = u.maxHp = 10;
    if (hero) u.flags |= FlagHero;
    if (State().UnitHighWater < static_cast<uint32_t>(id + 1)) State().UnitHighWater = id + 1;
    return u;
  }
};
