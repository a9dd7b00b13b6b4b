// What each unit inside the dungeon does when it is its turn: heroes explore
// with their party's map, take treasure, fight, heal and bless, follow their
// leader, take the stairs and leave; monsters guard their post and chase.
#pragma once

#include "dungeon/records.h"

// Clears the per-step long-search flag (start of every units step).
void BeginDecisions();
// 0, or -1 when a dialog opened by the decision reported a quit.
int UnitDecision(Unit& u);

// 1 moved, 0 no room on the new floor, -1 quit.
int TakeStairs(Unit& u, int x, int y, int newFloor);
void TakeTreasure(Installation& box, Unit& hero);
void LeaveDungeon(Unit& hero, int teleported);
// The leader's next exploration target; *outX = 0 when none.
void ChooseTarget(int group, int* outX, int* outY);
// A seen cell next to (x, y) or next to one of its neighbours; 1 found.
int NearSeenCell(int party, int x, int y, int floor, int* outX, int* outY);
// Ready to cast: not recovering or cooling down, alive, with MP and magic.
bool CanCast(const Unit& u);
// The first occupant of the cell that belongs to the side, or nullptr.
Unit* OccupantOfSide(int floor, int x, int y, int side);
// The party slot (0..5) of a hero's group, -1 when none.
int PartySlotOf(const Unit& u);
