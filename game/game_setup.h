// The game set-up between the title and the dungeon screen.
#pragma once

// The game pictures, the command bar, the floor shown, the music and the
// reveal of the screen. 0, or -1 to leave the main cycle.
[[nodiscard]] int SetUpGame();
