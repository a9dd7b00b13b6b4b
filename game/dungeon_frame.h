// The dungeon screen's frame callback, the hub of play: map clicks, the Ctrl
// keys, the simulation at the chosen speed, the building tools with time
// stopped, the drawing, and the command bar with every command's dispatch.
#pragma once

// 0 stay, 1 leave the game screen for the title, -1 quit.
[[nodiscard]] int DungeonFrame(int frame);

// Carries out command bar entry `command`; byWheel when a wheel notch chose
// it. 0, 1 (leave the game screen) or -1.
[[nodiscard]] int DispatchCommand(int command, bool byWheel);
