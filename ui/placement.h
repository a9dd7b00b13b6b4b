// The dungeon screen's dialogs around a monster on the map: posting or
// placing the monster the roster handed over, and calling one back.
#pragma once

#include "dungeon/records.h"

enum PlacementResult { kPlacementDone = 0, kPlacementRefused = 1, kPlacementCancelled = 2 };

// Puts the monster on the current floor at map pixel (px, py), asking
// whether it keeps a post there; with the floor's garrison full it may take
// the post alone. A PlacementResult, or -1 when the window was closed.
[[nodiscard]] int PlaceMonster(Unit& unit, float px, float py);
// Over the monster's detail view: back to the reserve (keeping or dropping
// its post), or, for a monster not on the map, its post cancelled. 0 or -1.
[[nodiscard]] int RecallMonster(Unit& unit);
