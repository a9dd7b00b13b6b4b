// The game's one-time initialisation, the main cycle and the exit hook.
#pragma once

// Called with 0 at shutdown when set, so closing the window saves a running game.
extern void (*ExitHook)(int);

// 0, or -1: the main cycle is skipped and the program shuts down.
int GameInit();
// Turns until the window is closed or a stage fails.
void RunMainCycle();
