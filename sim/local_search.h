// Short searches over the cell graph of a floor, used by unit decisions. Each
// behaves as a depth-first walk from (x, y) through the cells' open sides in
// the order up, right, down, left, one level shallower per step, cells not
// marked (a cell may be reached again along another route); the answers are
// computed without walking every route.
#pragma once

#include "dungeon/records.h"

// The first cell of the wanted kind: stairs (1, 2) count at once, a treasure
// box (3) only when full. 1 found, (x, y) updated.
int FindFullBoxOrStairs(int floor, int* x, int* y, int depth, int kind);
// The first cell holding a full box (1) or a unit of the other side (2); 0 none.
int FindBoxOrEnemy(const Unit& u, int floor, int* x, int* y, int depth);
// Among the cells holding a unit of `side`, the one reached with the least
// depth left (the first such in walking order); 1 found, (x, y) updated.
int FindUnitsOfSide(int floor, int* x, int* y, int depth, int side);
