/*
 * Builds a fresh game state. NewGame zeroes the whole state, sets the starting funds, essence,
 * rank and seeds, clears the run state and ticker, and has MakeFloorsAnew generate each floor. The
 * two variants save a few fields into locals, call NewGame (which wipes them) and write them back,
 * so the saving must come before the call. A -1 from floor generation is passed straight up.
 */
#include "sim/new_game.h"

#include <cstring>

#include "dungeon/chronicle.h"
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

// The first draw fills the upper 16 bits and the second the lower 16; the third is shifted left by
// 8 and XORed in.
uint32_t RandomWord() {
  const uint32_t high = static_cast<uint32_t>(KitRandom(0xFFFF));
  const uint32_t low = static_cast<uint32_t>(KitRandom(0xFFFF));
  const uint32_t mix = static_cast<uint32_t>(KitRandom(0xFF));
  return ((high << 16) | low) ^ (mix << 8);
}

}  // namespace

int NewGame() {
  GameState& s = State();
  // Every field not set below starts at zero, the unit table and cells included.
  std::memset(&s, 0, sizeof s);
  ClearChronicle();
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

  // ResultsSeed is drawn from the generator freshly reseeded from the clock, offset by 1.
  KitSeedRandom(static_cast<uint32_t>(KitGetTickMs()));
  s.ResultsSeed = static_cast<uint32_t>(1 + KitRandom(65534));

  BuildGroupTrees();
  std::memset(&Run(), 0, sizeof(RunState));
  ClearTicker();
  RecountDungeon();

  if (MakeFloorsAnew() != 0) return -1;
  RecountDungeon();
  return 0;
}

int MakeFloorsAnew() {
  GameState& s = State();
  std::memset(s.CellGrid, 0, sizeof s.CellGrid);
  std::memset(s.Installations, 0, sizeof s.Installations);
  for (int f = 0; f < kFloorCount; ++f) {
    BindFloor(f);
    if (GenerateFloor(0) != 0) return -1;
  }
  for (int p = 0; p < kPartySlots; ++p) ClearExploreMaps(p);
  s.CurrentFloor = s.ShownFloor = 0;
  BindFloor(0);
  TerrainPalettes() = {4, 1};

  // If any of the 3 by 3 cells around the entrance cell is rock, a hole is carved at a pixel point
  // near that cell.
  bool rockNearEntrance = false;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) rockNearEntrance |= IsRockCell(CellAt(0, kEntranceX + dx, kEntranceY + dy));
  }
  if (rockNearEntrance) {
    SetPlacementCarveLimits();
    CarveHole(kEntranceX * kCellSize + 8, kEntranceY * kCellSize + 12, 60);
  }
  RebuildWalls(0);
  return 0;
}

int NewGameKeepingMonsters() {
  GameState& s = State();
  Unit kept[kUnitSlots];
  // Copied before NewGame zeroes the unit table.
  std::memcpy(kept, s.UnitTable, sizeof kept);
  const uint32_t highWater = s.UnitHighWater, seed = s.DungeonSeed, stamp = s.StartStamp, playTime = s.PlayTime;
  const uint16_t rankingId = s.RankingId;
  char name[sizeof s.RankingName];
  std::memcpy(name, s.RankingName, sizeof name);
  const uint32_t completed = s.CompletedBits;
  const bool everCompleted = (completed & kCompletedBit) != 0;
  // The backup flag is always kept; the stairs gift flag only while the completed bit is clear.
  // Example: with that bit set, at most ProgressBackupSaved survives, so the first stairs built
  // can grant the gift egg again.
  const uint32_t progress = s.ProgressFlags & (ProgressBackupSaved | (everCompleted ? 0u : uint32_t{ProgressStairsGift}));

  if (NewGame() != 0) return -1;
  s.UnitHighWater = highWater;
  s.DungeonSeed = seed;
  s.StartStamp = stamp;
  s.PlayTime = playTime;
  s.RankingId = rankingId;
  std::memcpy(s.RankingName, name, sizeof name);
  s.CompletedBits = completed & ~kCompletedBit;
  s.ProgressFlags |= progress;
  // Slot 0 is skipped. Empty records and heroes stay as NewGame zeroed them, so only monsters
  // return, in their old slots with their old ids.
  for (int id = 1; id < kUnitSlots; ++id) {
    const Unit& old = kept[id];
    if (old.id == 0 || IsHero(old)) continue;
    Unit& u = s.UnitTable[id];
    u = old;
    u.group = 0;  // the reserve: the new dungeon's cells and groups know nothing of it
    u.post = 0;
    u.flags &= ~(FlagHit | kAttackKindMask | kCastAnimMask | kStateMask | FlagLevelled | FlagBattle | kGroupSlotMask);
    u.hp = u.maxHp;
    u.mpCur = u.mpMax;
    u.heading = 0.0f;
    u.curSpeed = 0.0f;
    u.facing = 4;
    u.attackPose = u.stagger = u.staggerAux = u.cooldown = u.meleeLock = u.recovery = u.lastDamage = 0;
    u.stateTimer = 0;
    u.pathHi = u.pathLo = 0;
    u.pathSteps = 0;
  }
  return 0;
}

int NewGameFromNothing() {
  GameState& s = State();
  const uint32_t seed = s.DungeonSeed, stamp = s.StartStamp;
  if (NewGame() != 0) return -1;
  s.DungeonSeed = seed;
  s.StartStamp = stamp;
  return 0;
}
