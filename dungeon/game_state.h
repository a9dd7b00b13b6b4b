// The game-state block: every table and counter of a running game in one
// fixed-layout record of 3,300,344 bytes, which a save file stores byte for byte
// (dungeon/save_game.h). There is one process-wide instance, State().
//
// Layout (byte offsets from the start of the block):
//
//   0          format tag 211
//   4          random number drawn at every save
//   8          six floor heightmaps, 526,528 bytes each (263,264 samples)
//   3,159,176  CellGrid          6 x 1026 Cell
//   3,220,736  ExploreMap        6 parties x 6 floors x 1026 cells
//   3,257,672  simulation globals (356 bytes; +8 is a guard byte, always 0)
//   3,258,028  UnitTable         107 Unit
//   3,270,012  GroupTable        32 Group
//   3,275,260  flags and research counters (26 bytes)
//   3,275,286  Installations     128 Installation
//   3,276,822  EffectList        1059 EffectEntry, then 84 bytes of globals
//   3,300,204  PlayTime
//   3,300,208  132 bytes of further globals
//   3,300,340  StateSum
//
// New saved globals take bytes from the reserved arrays of their region (and
// get a static_assert below), so older saves keep loading.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dungeon/records.h"

constexpr uint32_t kStateFormatTag = 211;
constexpr int kHeightmapWidth = 608;
constexpr int kHeightmapHeight = 432;
constexpr int kHeightmapSamples = kHeightmapWidth * kHeightmapHeight;  // 262,656
constexpr int kHeightmapBufferSamples = 263264;  // 526,528 bytes per floor buffer
constexpr int kPartySlots = 6;
constexpr int kExploreCellsPerParty = kFloorCount * kCellsPerFloor;  // 6156
constexpr int kStatsCount = 9;
constexpr int kItemCount = 35;
constexpr int kTrapCount = 7;

// Stats indexes.
enum StatIndex {
  StatMonstersLost = 0,
  StatHeroesKilled = 1,
  StatClassesMet = 2,  // bit kind - 19
  StatBestRenown = 3,
  StatBestForce = 4,
  StatRankScale = 5,
  StatDungeonRank = 6,  // read as signed: a value <= 0 is reset by RecountDungeon
  StatBestStage = 7,
  StatBattleDay = 8,
};

// ProgressFlags bits.
enum ProgressBit : uint32_t {
  ProgressBackupSaved = 1u << 3,
  ProgressStairsGift = 1u << 4,
  ProgressRenownChanged = 1u << 5,
  ProgressTutorialDone = 1u << 6,
  ProgressFirstHero = 1u << 7,
  ProgressCanTrain = 1u << 8,
  ProgressDifficultyNotice = 1u << 9,
  ProgressTrainingHint = 1u << 10,
  ProgressBreedingDue = 1u << 11,
  ProgressBreedingShown = 1u << 12,
  ProgressLevelUpDue = 1u << 13,
  ProgressLevelUpShown = 1u << 14,
  ProgressCompletionHint = 1u << 15,
  ProgressLevelCap = 1u << 16,
  ProgressBattleExplained = 1u << 17,
  ProgressForceHint = 1u << 18,
  ProgressFloorHint = 1u << 19,
  ProgressNoFundsHint = 1u << 20,
  ProgressResearchNotice = 1u << 21,
};

// BossFlags bits.
enum BossBit : uint32_t {
  BossGenreiAbout = 1u << 0,
  BossSpirialAbout = 1u << 1,
  BossPartyInside = 1u << 2,
  BossCompletion = 1u << 3,
};

// CompletedBits bit 0: this game has reached its ending.
constexpr uint32_t kCompletedBit = 1u << 0;

struct GameState {
  uint32_t FormatTag;
  uint32_t SaveNonce;
  int16_t Heightmaps[kFloorCount][kHeightmapBufferSamples];
  Cell CellGrid[kFloorCount * kCellsPerFloor];  // floor*1026 + y*38 + x
  uint8_t ExploreMap[kPartySlots * kExploreCellsPerParty];  // party*6156 + floor*1026 + y*38 + x

  // Simulation globals (356 bytes).
  uint32_t WaveTick;
  uint32_t DungeonSeed;
  uint8_t GuardByte;      // never set by the game; a valid save has 0 here
  uint8_t CurrentFloor;   // the floor whose heightmap is bound
  uint8_t ShownFloor;     // the floor the screen shows
  uint8_t BuildTool;      // 0 none, 6 monster, 7 box, 8 trap, 9 terrain, 10 stairs
  int16_t Funds;          // 0..9999
  int16_t Essence;        // 0..9999
  int32_t Renown;         // 0..999999
  uint32_t Stats[kStatsCount];
  uint32_t UnitHighWater;  // one more than the highest unit id in use
  uint16_t TreasureWorth;  // worth of the finished boxes still holding their item
  uint16_t BestTreasure;   // best PlacedWorth (results screen)
  uint8_t FloorCounters[kFloorCount][5];  // monsters, heroes, boxes, traps, posted monsters
  uint8_t BoxesPerItem[kItemCount];
  uint8_t BossCooldown;
  uint8_t TutorialStep;     // 0 new, 1..15 steps, 16+ beyond, 100 skipped
  uint8_t RosterSortOrder;  // 0..2
  uint8_t ChangedFloors;    // bit per floor: terrain changed since the last excavation
  uint8_t MusicChoice;      // dungeon music last started
  uint16_t GarrisonParent;  // depth-5 group of the garrison tree
  uint16_t PartyParent;     // depth-5 group of the party tree
  uint16_t RankingId;       // 0 until first needed
  int32_t DisplayRank;      // the rank number last computed
  uint32_t StartStamp;      // millisecond tick + 1 at the new game
  uint32_t ResultsSeed;     // 1..65535, drawn at the new game for the results screen
  int32_t TerrainBrush;     // terrain brush strength; 60 when <= 0 at the set-up
  uint8_t ReservedGlobals[200];

  Unit UnitTable[kUnitSlots];
  Group GroupTable[kGroupSlots];

  // Flags and research counters (26 bytes).
  uint32_t ProgressFlags;
  uint32_t BossFlags;
  uint32_t CompletedBits;
  uint16_t ResearchLevel;     // next item to unlock
  uint16_t ResearchKills[2];  // kills toward its two classes
  uint8_t TrapAvailable[kTrapCount];  // bit 0: the trap kind may be built
  uint8_t UnlockedFloors;     // bit per floor

  Installation Installations[kInstallationSlots];
  EffectEntry EffectList[kEffectSlots];

  // Further globals (84 bytes).
  uint32_t EffectCount;  // entries in use up to and including the last used one
  char RankingName[25];  // Shift-JIS, zero-terminated, empty until chosen
  uint8_t ReservedAfterEffects[55];

  uint32_t PlayTime;  // seconds played
  uint8_t ReservedTail[132];
  uint32_t StateSum;
};

constexpr size_t kStateSize = 3300344;
constexpr size_t kGuardByteOffset = 3257680;

static_assert(sizeof(GameState) == kStateSize);
static_assert(offsetof(GameState, Heightmaps) == 8);
static_assert(offsetof(GameState, CellGrid) == 3159176);
static_assert(offsetof(GameState, ExploreMap) == 3220736);
static_assert(offsetof(GameState, WaveTick) == 3257672);
static_assert(offsetof(GameState, GuardByte) == kGuardByteOffset);
static_assert(offsetof(GameState, ReservedGlobals) + sizeof(GameState::ReservedGlobals) == 3258028);
static_assert(offsetof(GameState, UnitTable) == 3258028);
static_assert(offsetof(GameState, GroupTable) == 3270012);
static_assert(offsetof(GameState, ProgressFlags) == 3275260);
static_assert(offsetof(GameState, UnlockedFloors) == 3275285);
static_assert(offsetof(GameState, Installations) == 3275286);
static_assert(offsetof(GameState, EffectList) == 3276822);
static_assert(offsetof(GameState, EffectCount) == 3276822 + 23298);
static_assert(offsetof(GameState, PlayTime) == 3300204);
static_assert(offsetof(GameState, ReservedTail) == 3300208);
static_assert(offsetof(GameState, StateSum) == 3300340);

// The transient run state beside the block: cleared by a new game and by every
// load, never saved.
struct CounterFlashState {
  uint8_t timer;    // steps left
  uint8_t spare;
  uint16_t colour;  // RGB555
};

struct RunState {
  uint32_t SimTick;
  uint32_t BattleTick;
  CounterFlashState CounterFlash[3];  // Renown, Funds, Essence
  int8_t GameSpeed;          // 0 time stopped (building); 1..SpeedSteps steps per frame
  uint8_t SpeedSteps;        // 2, or 3 once a game has been completed
  int16_t TerrainDirection;  // terrain tool: +1 raises, -1 digs
  int32_t MonsterArmyForce;
  int32_t HeroArmyForce;
  int32_t BattleStage;
  uint16_t PlacingUnit;  // the monster the monster tool places
  uint8_t Reserved[546];
};
constexpr size_t kRunStateSize = 584;
static_assert(sizeof(RunState) == kRunStateSize);

// The process-wide game state and run state.
GameState& State();
RunState& Run();

// Shorthands for the cell grid and the explore map.
inline Cell& CellAt(int floor, int x, int y) {
  return State().CellGrid[floor * kCellsPerFloor + y * kGridWidth + x];
}
inline uint8_t& ExploreAt(int party, int floor, int x, int y) {
  return State().ExploreMap[party * kExploreCellsPerParty + floor * kCellsPerFloor + y * kGridWidth + x];
}
