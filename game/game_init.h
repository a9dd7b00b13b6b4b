// The game's one-time initialisation, the main cycle and the exit save.
#pragma once

// Called with 0 at shutdown when set, so closing the window saves a running game.
extern void (*ExitHook)(int);

// Options, fixed resources, the renderer, the language (a first start without
// stored options asks for them on the options screen) and the saved game (or
// a new dungeon). 0, or -1: the main cycle is skipped and the program shuts
// down.
int GameInit();
// Turns until the window is closed or a stage fails: the title, the game
// set-up, then the dungeon screen until it ends, again and again.
void RunMainCycle();
// Saves a running game into the options' slot when the program
// closes (unless a save is already running) and says so in the ticker.
void ExitSave(int);
