#include "sim/new_game.h"

#include <cstring>

#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "dungeon/terrain_draw.h"
#include "dungeon/units.h"
#include "platform/kit.h"
#include "sim/effects.h"

namespace {

constexpr int kStartFunds = 100;
constexpr int kStartEssence = 100;
constexpr uint32_t kStartRankScale = 62500;
constexpr int kStartRank = 2080;
constexpr uint8_t kTerrainTool = 9;

uint32_t RandomWord() {
  const uint32_t high = static_cast<uint32_t>(KitRandom(0xFFFF));
  const uint32_t low = static_cast<uint32_t>(KitRandom(0xFFFF));
  const uint32_t mix = static_cast<uint32_t>(KitRandom(0xFF));
  return ((high << 16) | low) ^ (mix << 8);
}

}  // namespace

int NewGame() {
  GameState& s = State();
  std::memset(&s, 0, sizeof s);
  SetBattleMode(false);

  s.Funds = kStartFunds;
  s.Essence = kStartEssence;
  s.ResearchLevel = 1;
  s.TrapAvailable[0] = 1;
  s.UnlockedFloors = 1;
  s.BuildTool = kTerrainTool;
  s.DungeonSeed = RandomWord();
  s.StartStamp = static_cast<uint32_t>(KitGetTickMs()) + 1;

  s.Stats[StatRankScale] = kStartRankScale;
  s.Stats[StatDungeonRank] = static_cast<uint32_t>(kStartRank + KitRandom(20));
  s.DisplayRank = static_cast<int32_t>(s.Stats[StatDungeonRank]);

  KitSeedRandom(static_cast<uint32_t>(KitGetTickMs()));
  s.ResultsSeed = static_cast<uint32_t>(1 + KitRandom(65534));

  BuildGroupTrees();
  std::memset(&Run(), 0, sizeof(RunState));
  ClearTicker();
  RecountDungeon();

  for (int f = 0; f < kFloorCount; ++f) {
    BindFloor(f);
    if (GenerateFloor(0) != 0) return -1;
  }
  for (int p = 0; p < kPartySlots; ++p) ClearExploreMaps(p);
  s.CurrentFloor = s.ShownFloor = 0;
  BindFloor(0);
  TerrainPalettes() = {4, 1};

  bool rockNearEntrance = false;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) rockNearEntrance |= IsRockCell(CellAt(0, kEntranceX + dx, kEntranceY + dy));
  }
  if (rockNearEntrance) {
    SetPlacementCarveLimits();
    CarveHole(kEntranceX * kCellSize + 8, kEntranceY * kCellSize + 12, 60);
  }
  RebuildWalls(0);
  RecountDungeon();
  return 0;
}
