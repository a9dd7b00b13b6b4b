// The cell grid over the six floors: stairs, treasure boxes and traps, which
// units stand where, what each invading party has explored, and the counters
// derived from them.
#pragma once

#include <cstdint>

#include "dungeon/game_state.h"

constexpr int kEntranceX = 33;
constexpr int kEntranceY = 3;

// Sides of FloorCounters.
enum FloorCounter { CountMonsters = 0, CountHeroes = 1, CountBoxes = 2, CountTraps = 3, CountPosted = 4 };

// ExploreMap values (low four bits) and the way-out bit.
enum ExploreMark : uint8_t {
  ExploreUnknown = 0,
  ExploreSeen = 1,
  ExploreVisited = 2,
  ExploreRock = 3,
  ExploreStairsUp = 4,
  ExploreStairsDown = 5,
};
constexpr uint8_t kExploreMarkMask = 0x0F;
constexpr uint8_t ExploreWayOut = 0x10;

inline bool IsRockCell(const Cell& c) { return (c.bits & kCellRock) != 0; }
inline bool InsideGrid(int x, int y) { return x >= 0 && y >= 0 && x < kGridWidth && y < kGridHeight; }
// The cell under a map pixel (clamped into the grid).
Cell& CellAtPixel(int floor, float px, float py);
// A unit's cell, clamped into the grid.
void UnitCell(const Unit& unit, int* x, int* y);

// Sets the cell's kind on the current floor at (x, y) clamped to 2..35 x 2..24,
// carving room around it when rock is near, and rebuilds the floor's walls.
// *x and *y become the cell used.
Cell& PlaceCellObject(int* x, int* y, uint8_t kind);
// The first free installation slot (1..127) filled in, or 0 when all are used.
int CreateInstallation(uint8_t type, uint8_t content, int x, int y, int floor);
// Both return the installation index (0 when no slot was free).
int PlaceTreasureBox(int x, int y, int item);
int PlaceTrap(int x, int y, int trap);
// Stairs down at (x, y) of upperFloor and their pair up on the floor below,
// opening that floor first when it is still locked (FloorUnlockCost Funds).
// 0 placed, 1 refused (Funds short, or no floor below). *x, *y as placed.
int PlaceStairs(int* x, int* y, int upperFloor);
// Removes a cell's object; stairs take their pair on the other floor with them.
void ClearCellObject(int x, int y, int floor);
// The cell itself or the first of its eight neighbours (compass order from up)
// holding an object; false when none. *x and *y become that cell.
bool FindObjectNear(int* x, int* y, int floor);

// Puts the unit into a free occupant slot of its cell; a hero's party map is
// revealed around it first when reveal is set. A full cell is left alone.
void OccupyCell(Unit& unit, bool reveal);
void VacateCell(Unit& unit);
// Occupancy of every floor from the living units inside the dungeon (after
// the floors were made anew, which cleared every cell).
void RebuildOccupancy();
// The unit nearest the pixel among its cell and the eight around it, or 0.
int UnitAtPixel(float px, float py, int floor);
// The reserve monster whose post is within one cell of the pixel's cell, or 0.
int MonsterPostedNear(float px, float py, int floor);

// Marks what a party sees from (x, y); radius spreads the reveal further.
void RevealAround(int party, int x, int y, int floor, int radius, int fromStep);
void ClearExploreMaps(int party);

// Group means, TreasureWorth, FloorCounters and BoxesPerItem from the cells and
// units (nothing in battle mode).
void RecountDungeon();
// Digs out units and objects buried in rock on every floor.
void ExcavateBuriedThings(bool silent);
// The terrain of a floor changed while heroes may stand on it.
void TerrainChanged(int floor);

// The first of (x, y) and its eight neighbours where the unit can stand: inside
// columns 1..36 and rows 1..25, no stairs, no unit of the other side, and at
// most p occupants in pass p. Rock is not tested. *x and *y become that cell.
bool FindFreeCellNear(const Unit& unit, int* x, int* y, int floor, int passes);

// Where the player posts a monster (the dungeon screen and the reserve's rest step).
enum DeployResult {
  DeployDone = 0,        // placed on the floor
  DeployPostOnly = 1,    // the garrison is full: only the post was set (or offered)
  DeployRefused = 2,     // the entrance zone, no free cell, or an egg above floor 4
};
// How the player answers the post question (the dungeon screen asks; the
// rest step passes PostKeep without asking).
enum PostChoice { PostKeep = 1, PostNone = 0 };
int DeployMonster(Unit& unit, float px, float py, int floor, PostChoice post, int* messageOut);
// What DeployMonster would do, without doing it: the result it would give
// (DeployPostOnly: the garrison is full), the cell it would use in *x, *y and
// its message.
int DeployTarget(const Unit& unit, float px, float py, int floor, int* x, int* y, int* messageOut);
