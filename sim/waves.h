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

// The schedule's arithmetic, with its random draws passed in. g and h are
// Renown and the treasure's worth raised by the difficulty factor f (0 during
// the tutorial); parties and members are the caps on parties and heroes about.
struct WaveLimits {
  int g, h, parties, members;
};
WaveLimits ComputeWaveLimits(int renown, int worth, int f, bool extraMember);
// What a new party may be worth: (h + extra) x 1.4, at least 1.
int WaveAllowance(int h, int extra);
// The top class of the draw, lowered while the allowance cannot pay 3 a class
// above 19, then capped by ceiling.
int WaveClassTop(int g, int allowance, bool highDraw, int ceiling);
