// The score screen ("- Battle Results -"): the dungeon's current and best
// rank and its five best-ever records over the dimmed dungeon, then the offer
// to send the best total force to the web ranking.
#pragma once

#include "render/surface.h"

// Shows the screen ("score") until a button, Space, Enter or Escape. Outside
// the battle mode the game is saved first, and afterwards the player is asked
// whether to send the best total force to the web ranking (the ranking id is
// drawn and saved the first time). 0 closed, -1 the window was closed or a
// failure.
[[nodiscard]] int ShowScoreScreen();

// --- For tests -----------------------------------------------------------------
// Composes the screen's picture into dst (the dungeon screen dimmed beneath).
void DrawScoreScreen(const Surface& dst);
