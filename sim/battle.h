// Battle mode: the player's monsters line up at the bottom of floor 0 and fight
// ever stronger hero armies on an open field, stage after stage, until their
// army's force is gone. The battle scene and the headless `battle` script
// command drive a battle through the same calls: EnterBattleMode, then
// StartBattleField, per stage BeginStage, SimStep with UpdateArmyForces until
// StageOver, NextStage after a win; RecordBestStage and LeaveBattleMode at the
// end.
#pragma once

#include <cstdint>
#include <memory>

#include "dungeon/game_state.h"

// One step of battle mode (SimStep runs it once InstallSimulation has
// plugged it in): 0, or -1 on a quit.
int BattleStep();
// 0 placed, 1 no room near the cell.
int PlaceInBattle(Unit& u, int x, int y);
// A rested reserve monster (not an egg) joins at a random cell behind the line.
void JoinBattle(Unit& u);
// Every living monster except eggs, in rows by its post floor.
void PlaceArmy();
void SpawnHeroArmy(int count, int topClass, int topLevel, int topItem);
// Every hero leaves; unless removeHeroesOnly the monsters are made ready for
// the field (finish 0) or for the dungeon again (finish 1).
void ClearBattle(int removeHeroesOnly, int finish);

// A fallen unit marks its side's army force as out of date; UpdateArmyForces
// recomputes the marked forces over the living units taking part.
void MarkArmyChanged(int side);
void ClearArmyChanged();
void UpdateArmyForces();

// The hero army of a stage and the difficulty it is fought at.
struct StageArmy {
  int count, topClass, topLevel, topItem;
};
StageArmy StageParameters(int stage);
int StageDifficulty(int stage);

// What a battle keeps aside and gives back: floor 0's cells and terrain, the
// unit high-water mark and the player's difficulty.
struct BattleBackup {
  Cell cells[kCellsPerFloor];
  int16_t heights[kHeightmapBufferSamples];
  uint32_t unitHighWater;
  int difficulty;
};

// Clears the field of heroes, readies the monsters, keeps floor 0 aside and
// switches battle mode on at difficulty 1; nullptr (nothing changed) when the
// copy could not be allocated.
std::unique_ptr<BattleBackup> EnterBattleMode();
// Stage 1 on a new field; -1 on a quit request.
int StartBattleField();
// Floor 0 emptied, the monsters placed and the stage's hero army spawned.
void BeginStage();
// Either army's force is gone.
bool StageOver();
// After a won stage: heroes cleared, the next stage's difficulty and a new
// field; -1 on a quit request.
int NextStage();
// A stage beyond the best one is stored as the best; true when it was.
bool RecordBestStage();
// Normal mode again: floor 0, the high-water mark and the difficulty back, the
// monsters healed in the reserve.
void LeaveBattleMode(const BattleBackup& backup);
