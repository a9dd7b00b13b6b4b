// What the simulation asks of the running game: sounds through the sound
// manager, ticker lines in the player's language, the music choice, and the
// few scenes a step can open. Installed by GameInit in place of the headless
// handler.
#pragma once

#include "sim/sim_events.h"

// Connects the simulation (and through it the dungeon model's hooks) to the
// game's screens and sound. Safe to call again.
void InstallGameEvents();
// A floor reshaped under a step leaves the shown floor's background stale;
// this reports it once and clears the mark.
bool TakeBackgroundStale();
