/*
 * Tests that NewGame rebuilds the whole game state. It resets the economy, stats, units and the
 * simulation tick, points Terrain at floor 0's heightmap, makes every floor rock with an open
 * entrance cell, and builds 22 groups. It also checks that the floors depend on the clock at the
 * time of reseeding and that a close request aborts creation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "sim/new_game.h"
#include "tests/support/headless.h"

using NewGameTest = HeadlessTest;

// Funds, a unit id and SimTick are set to non-default values first, so the checks prove that
// NewGame overwrites them rather than merely leaving defaults.
TEST_F(NewGameTest, StartsADungeonOfSixRockFloorsWithAnOpenEntrance) {
  State().Funds = 9;
  State().UnitTable[4].id = 4;
  ::Run().SimTick = 77;  // gtest has a Run() of its own
  ASSERT_EQ(NewGame(), 0);
  const GameState& s = State();
  EXPECT_EQ(s.Funds, 100);
  EXPECT_EQ(s.Essence, 100);
  EXPECT_EQ(s.ResearchLevel, 1);
  EXPECT_EQ(s.TrapAvailable[0], 1);
  EXPECT_EQ(s.TrapAvailable[1], 0);
  EXPECT_EQ(s.UnlockedFloors, 1);
  EXPECT_EQ(s.BuildTool, 9);
  // StatRankScale is exact, but the starting rank may fall anywhere in a 20-point band.
  EXPECT_EQ(s.Stats[StatRankScale], 62500u);
  EXPECT_GE(s.Stats[StatDungeonRank], 2080u);
  EXPECT_LE(s.Stats[StatDungeonRank], 2100u);
  EXPECT_GE(s.ResultsSeed, 1u);
  EXPECT_EQ(s.UnitTable[4].id, 0);
  EXPECT_EQ(s.UnitHighWater, 0u);
  EXPECT_EQ(::Run().SimTick, 0u);
  EXPECT_EQ(s.CurrentFloor, 0);
  // This compares pointers: Terrain() must view floor 0's heightmap inside the state, not a copy.
  EXPECT_EQ(Terrain().samples, s.Heightmaps[0]);

  for (int f = 0; f < kFloorCount; ++f) {
    for (int x = 0; x < kGridWidth; ++x) {
      EXPECT_TRUE(IsRockCell(CellAt(f, x, 0)));
      EXPECT_TRUE(IsRockCell(CellAt(f, x, kGridHeight - 1)));
    }
    for (int y = 0; y < kGridHeight; ++y) {
      EXPECT_TRUE(IsRockCell(CellAt(f, 0, y)));
      EXPECT_TRUE(IsRockCell(CellAt(f, kGridWidth - 1, y)));
    }
  }
  EXPECT_FALSE(IsRockCell(CellAt(0, kEntranceX, kEntranceY)));
  EXPECT_TRUE(IsRockCell(CellAt(0, 10, 15)));
  EXPECT_TRUE(IsRockCell(CellAt(1, kEntranceX, kEntranceY)));

  int groups = 0;
  // Slot 0 is skipped; a group counts only when its id is non-zero.
  for (int g = 1; g < kGroupSlots; ++g) groups += s.GroupTable[g].id != 0 ? 1 : 0;
  EXPECT_EQ(groups, 22);
  EXPECT_NE(GarrisonGroup(5), 0);
  EXPECT_NE(PartyGroup(5), 0);
}

// The same seed under the same clock must give a byte-identical GameState. After the clock moves
// 1000 µs, the same seed keeps DungeonSeed but yields different heightmaps.
TEST_F(NewGameTest, FloorsFollowTheClockTheGeneratorIsReseededFrom) {
  KitSeedRandom(42);
  ASSERT_EQ(NewGame(), 0);
  auto first = std::make_unique<GameState>(State());
  KitSeedRandom(42);
  ASSERT_EQ(NewGame(), 0);
  EXPECT_EQ(std::memcmp(first.get(), &State(), sizeof(GameState)), 0);
  kit.AdvanceUs(1000);
  KitSeedRandom(42);
  ASSERT_EQ(NewGame(), 0);
  EXPECT_EQ(first->DungeonSeed, State().DungeonSeed);
  EXPECT_NE(std::memcmp(first->Heightmaps, State().Heightmaps, sizeof first->Heightmaps), 0);
}

// A close requested before generation makes NewGame return -1.
TEST_F(NewGameTest, QuitDuringGenerationFails) {
  kit.RequestClose();
  EXPECT_EQ(NewGame(), -1);
}
