// A strategy player for headless games: a handful of fixed rules a reader can
// follow, played only through what a player can do (sim/player_actions.h).
// It draws no random numbers, so a game's seed alone decides how it goes.
#pragma once

// Forgets the plan of a previous game (call after the new game is made).
void AutoPlayerStart();
// One round of decisions with time stopped.
void AutoPlayerAct();
