// The live read-outs around the dungeon map: counters, speed, the invading
// parties' rows, the floor list with its small figures, the counts and badges
// on the build buttons and the chosen tool's frame. In battle mode only the
// counters, the speed and the four battle numbers.
#pragma once

#include "render/surface.h"

void DrawStatusBar(const Surface& dst);

// Pieces of the status bar, for callers that draw one alone.
void DrawPartyList(const Surface& dst);
void DrawFloorList(const Surface& dst);

// "Pause" and its icon are shown 20 frames of every 32 while time is stopped.
constexpr bool PauseVisible(uint32_t frameCounter) { return (frameCounter & 28) < 20; }
