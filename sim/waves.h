// Invading parties: the schedule that forms them from Renown, treasure and
// difficulty, and their entry at the dungeon's entrance.
#pragma once

#include "dungeon/records.h"

extern const int8_t FormationDx[7];
extern const int8_t FormationDy[7];

// One step of the invasion schedule (acts on even steps); -1 on a quit.
int WaveStep();
// The party group formed, or -1 when no party slot is free.
int FormParty(int allowance, int size, const int classes[5], int g, int h);
int PartyEnter(int group);
// The worth of every living hero in the six parties.
int PartyForce();
int PartyLevel(int kind, int g, int allowance, int h);
// A cell around (x, y) on the floor where the unit can appear: 1 found (x, y
// updated), 0 none.
int FindEntryCell(const Unit& u, int* x, int* y, int floor);
// The largest first class a new party may draw (see waves.cpp).
int ClassCeiling();
