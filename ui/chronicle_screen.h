// The chronicle: Renown, rank, Funds and Essence drawn over the whole game or
// over the last game hour, and the last hour's Renown changes by cause, so a
// player sees why Renown moved. Opened from the score screen and with the C
// key on the dungeon screen; it runs as the screen "chronicle".
#pragma once

#include "render/surface.h"

// Draws the chronicle of the running game into dst (lastHour: the last hour
// instead of the whole game).
void DrawChronicle(const Surface& dst, bool lastHour);
// 0 closed, -1 the window was closed.
[[nodiscard]] int OpenChronicle();
