// The monster roster: every monster the player owns as cards in a 7 x 6
// grid, in one of three orders, with their Total Force. A monster's command
// list places or withdraws it, shows its details, pairs it, marks it or
// dismisses it; the first empty cell buys a new one. Runs as "roster".
#pragma once

#include <cstdint>

#include "dungeon/records.h"
#include "ui/focus_grid.h"
#include "ui/hot_spots.h"

// 1 closed; 0 a monster was picked for placement (its id in *unitOut); -1
// the window was closed.
[[nodiscard]] int OpenRoster(int* unitOut);
// collect lists every monster anew (in id order) before sorting; otherwise
// the current list is only sorted again in the saved order.
void BuildRoster(bool collect);
// Takes the monster off the map (when it stands there) and frees it.
void RemoveMonster(Unit& unit);
// Pays both or nothing; a refusal is told (text 160). 0 paid, 1 refused, -1.
[[nodiscard]] int PayOrRefuse(int funds, int essence);
// Tells a refusal: sound 18 and the message of text entry n. 0 or -1.
[[nodiscard]] int TellRefusal(int n);

// --- The screen's state, shared with the monster commands and the tests -----
constexpr int kRosterCells = 42, kRosterColumns = 7;
constexpr int kSortButton = 42, kRosterClose = 43, kRosterSpots = 44;
struct RosterEntry {
  int32_t slot, key, tie;
};
struct RosterState {
  RosterEntry items[kUnitSlots];
  int32_t count = 0;
  int pairing = 0;   // the first parent of a pair, or 0
  int hovered = -1;  // cell under the mouse or the focus
  int placing = -1;  // the unit picked for placement
  int partners = 0;  // of the unit whose command list is open
  int lastMouseX = -1, lastMouseY = -1;
  HotSpot spots[kRosterSpots + 1];
  HotSpotList list{};
  FocusGrid focus;
};
RosterState& Roster();
Rect RosterCellRect(int n);
// The roster drawn into the backdrop (after the list or a monster changed).
void ComposeRoster();
// The backdrop and the animated figures onto the frame surface.
void PaintRoster();
int RosterFrame(int frame);
