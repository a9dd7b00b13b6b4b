// The floor menu of the shown floor (its button in the floor list): send its
// monsters to the reserve, clear its boxes, traps or stairs, or make its rock
// anew. Runs the choice list over the darkened screen.
#pragma once

// 0, or -1 when the window was closed.
[[nodiscard]] int OpenFloorMenu(int floor);
