// Small shorthands shared by the simulation files.
#pragma once

#include <initializer_list>

#include "dungeon/content_tables.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "platform/kit.h"
#include "resources/options.h"

// The kit's random integer 0..n inclusive (0 when n <= 0).
inline int R(int n) { return KitRandom(n); }

inline bool InUse(const Unit& u) { return u.id != 0; }
inline int SideOf(const Unit& u) { return (u.flags & FlagHero) ? 1 : 0; }
inline const KindDef& KindOf(const Unit& u) { return KindDefs[u.kind]; }
inline int RankOf(const Unit& u) { return KindDefs[u.kind].rank; }
inline bool OnShownFloor(int floor) { return floor == State().ShownFloor; }

// The difficulty chosen in the settings (0..4).
inline int Difficulty() { return OptionDifficulty(Options.optionFlags); }

// Makes the floor current: its heightmap bound and its cells the ones searched.
inline void BindCurrentFloor(int floor) {
  State().CurrentFloor = static_cast<uint8_t>(floor);
  BindFloor(floor);
}
