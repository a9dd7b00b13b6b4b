// What stands on the shown floor, drawn over its terrain inside the map view:
// stairs, treasure boxes and traps with their build progress, then the units
// from the top of the screen down so that nearer units overlap farther ones,
// each with its heading, tints, HP bar, status and badges; and the post flags
// of the monsters waiting in reserve.
#pragma once

#include <cstdint>

#include "dungeon/records.h"
#include "render/surface.h"

// The map view on a draw target: same pixels, clipped to the view rectangle.
Surface MapViewOn(const Surface& dst);

// How far a map pixel of the shown floor is raised over the terrain (subtracted
// from the screen y).
int ShownFloorLift(int mx, int my);

// A party's flag (cell 45 + party slot), pulsing when pulse is set.
void DrawPartyFlag(const Surface& dst, const Surface& clip, int x, int y, int slot, bool pulse);

// The figure cell (0..35 within its kind) that faces the heading.
int HeadingFrame(float heading);

// Objects, then units, of the shown floor.
void DrawMapLayer(const Surface& dst);
void DrawMapUnit(const Surface& dst, const Unit& unit);
// The radius ring of a trap whose centre is at screen (cx, cy): one ring while
// it waits, pulsing rings while it is active.
void DrawTrapArea(const Surface& dst, const Installation& trap, int cx, int cy);
// Flags on the posts of reserve monsters on the shown floor.
void DrawPostMarkers(const Surface& dst);

// The unit ids DrawMapLayer draws, in drawing order; returns how many (at most
// two a cell). Exposed so the order can be checked without pixels.
int CollectMapUnits(uint16_t* ids, int capacity);
