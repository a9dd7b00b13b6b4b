// The dungeon menu (the command bar's last button): refill every floor with
// rock, backup save and load, a new dungeon keeping the monsters, a new game
// from nothing, saving and going back to the title, and silencing the music.
#pragma once

// 0 back to the dungeon, 1 the game screen ends (the title follows), -1 when
// the window was closed.
[[nodiscard]] int OpenDungeonMenu();
