// The trap catalogue the trap tool opens: the seven trap cards, each either
// chosen to build (at most three traps a floor) or made available for its
// one-time price, and the close button. Runs as "traps".
#pragma once

#include "dungeon/game_state.h"
#include "ui/focus_grid.h"
#include "ui/hot_spots.h"

// 0 a trap was chosen (*trap = its id), 1 closed, -1 the window was closed.
[[nodiscard]] int OpenTrapScreen(int* trap);

// --- For tests: the state, the painter and the per-frame step --------------
struct TrapScreenState {
  HotSpot spots[kTrapCount + 2];  // the cards, close and the terminator
  HotSpotList list;
  FocusGrid focus;
  int chosen;  // the trap chosen, -1 none
};
TrapScreenState& TrapScreen();
// Fresh hot spots and focus grid. -1 when the focus grid could not be made.
int ResetTrapScreen();
// The screen over the dungeon into BackdropBuffer.
void DrawTrapScreenBackdrop();
// One frame: 0 stays, 1 leaves (chosen or closed), -1 the window was closed.
int TrapScreenFrame(int frame);
