// The simulation step and its fixed order: the invasion schedule, every unit's
// timers and decision, the installations and traps, research, and the rank
// check after a Renown change.
#pragma once

#include "dungeon/records.h"

// Connects the dungeon model and the effects list to the simulation (level-ups,
// sounds and messages through the events, spell strikes). Call once before
// stepping; safe to call again.
void InstallSimulation();

// 0 continue, 1 leave the map scene (the game was completed), -1 quit.
int SimStep();
int UnitsStep();
// 1 when the unit is busy this step (and does nothing else).
int UnitTimersStep(Unit& u);
void RestStep(Unit& u, uint32_t t);
void InstallationsStep();

// Battle mode runs its own step in place of the dungeon's (installed by the
// battle scene).
void SetBattleStep(int (*battleStep)());
