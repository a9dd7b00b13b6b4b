// What a player can do to the dungeon with time stopped, with the game's own
// rules and prices: dig, build stairs, boxes and traps, buy, post and recall
// monsters, train, pair, hatch, mark and dismiss them. Headless players (the
// scripts and the strategy player) call these; each returns nullptr when done
// or the reason it was refused, and changes nothing when refused. Sounds and
// sparkles go out through the simulation's events as the screens' would.
#pragma once

#include "dungeon/records.h"
#include "sim/growth.h"

// The price of pairing two monsters into a child of `kind`.
struct PairPrice {
  int funds;
  int essence;
};
PairPrice PairingPrice(int kind);
// At most this many monsters carry the captain's mark (mark 2) at once.
constexpr int kMaxCaptains = 4;

bool FloorOpen(int floor);
int MonsterCount();

// The terrain tool dragged from (x0, y0) to (x1, y1) in map pixels on the
// current floor, digging one stroke a frame.
const char* DigSegment(int x0, int y0, int x1, int y1);
// Stairs at cell (x, y) of the current floor leading down (or up); an object
// in the way on the other floor is removed, and a locked floor below is
// opened for its price.
const char* BuildStairs(int x, int y, bool down);
// A treasure box of a researched item, or a trap (a kind not yet available is
// made available for its price first), at cell (x, y) of the current floor.
const char* BuildBox(int x, int y, int item);
const char* BuildTrap(int x, int y, int kind);
// Removes the box, trap or stairs at (or next to) cell (x, y) of the floor.
const char* RemoveObject(int x, int y, int floor);

// A Zombie or Slime for the reserve; *id gets its id.
const char* Buy(int kind, int* id);
// Posts a reserve monster at cell (x, y) of the current floor, keeping the
// post when keepPost is set.
const char* Deploy(int id, int x, int y, bool keepPost);
// A monster on the map back to the reserve, keeping its post or not.
const char* Recall(int id, bool keepPost);
// Takes offer 0 or 1 of the monster's due training.
const char* Train(int id, int choice);
// Pairs two monsters for the price of their child; *child gets its id. The
// parents are gone afterwards.
const char* Pair(int a, int b, int* child);
const char* HatchEgg(int id);
// Mark 1 (the boss mark) or 2 (a captain's mark), or 0 to take the mark away.
const char* SetMark(int id, int mark);
// Sends a monster away for good; it leaves 1 Essence behind.
const char* Dismiss(int id);
