// The item catalogue the item-box tool opens: the 35 items with the research
// progress, a counter button explaining treasure worth and research, and the
// close button. Runs as "items". Also the placing of a treasure box.
#pragma once

#include "ui/focus_grid.h"
#include "ui/hot_spots.h"

constexpr int kItemScreenSpots = 37;  // 35 items, the counter button, close

// 0 an item was chosen (*item = its id), 1 closed, -1 the window was closed.
[[nodiscard]] int OpenItemScreen(int* item);

// A treasure box holding the item on cell (x, y) of the current floor, with
// its sound and (withEffect) its sparkle; the best treasure value follows.
void PlaceBox(int x, int y, int item, bool withEffect);
// The worth of every treasure box of the six floors, finished or not.
int PlacedWorth();

// --- For tests: the state, the painter and the per-frame step --------------
struct ItemScreenState {
  HotSpot spots[kItemScreenSpots + 1];  // and the terminator
  HotSpotList list;
  FocusGrid focus;
  int chosen;  // the item chosen, -1 none
};
ItemScreenState& ItemScreen();
// Fresh hot spots and focus grid for the current research level. -1 when
// the focus grid could not be made.
int ResetItemScreen();
// The screen over the dungeon into BackdropBuffer.
void DrawItemScreenBackdrop();
// One frame: 0 stays, 1 leaves (chosen or closed), -1 the window was closed.
int ItemScreenFrame(int frame);
