// Small shorthands shared by the simulation files.
#pragma once

#include <initializer_list>

#include "dungeon/content_tables.h"
#include "dungeon/game_state.h"
#include "dungeon/units.h"
#include "platform/kit.h"

// The kit's random integer 0..n inclusive (0 when n <= 0).
inline int R(int n) { return KitRandom(n); }

inline Unit& UnitRef(int id) { return State().UnitTable[id]; }
inline Group& GroupRef(int id) { return State().GroupTable[id]; }
inline bool InUse(const Unit& u) { return u.id != 0; }
inline int SideOf(const Unit& u) { return (u.flags & FlagHero) ? 1 : 0; }
inline const KindDef& KindOf(const Unit& u) { return KindDefs[u.kind]; }
inline int RankOf(const Unit& u) { return KindDefs[u.kind].rank; }
inline bool OnShownFloor(int floor) { return floor == State().ShownFloor; }
inline Cell& CurrentCell(int x, int y) { return CellAt(State().CurrentFloor, x, y); }
inline bool InGrid(int x, int y) { return x >= 0 && y >= 0 && x < kGridWidth && y < kGridHeight; }

#include "resources/options.h"
// The difficulty chosen in the settings (0..4).
inline int Difficulty() { return OptionDifficulty(Options.optionFlags); }

#include "dungeon/heightmap.h"
// Makes the floor current: its heightmap bound and its cells the ones searched.
inline void BindCurrentFloor(int floor) {
  State().CurrentFloor = static_cast<uint8_t>(floor);
  BindFloor(floor);
}
