// What the item and trap catalogues share: the cards' two-tone shadow, the
// help lines under an enlarged card, and one frame of choosing an entry by
// mouse or keyboard.
#pragma once

#include "render/surface.h"
#include "ui/focus_grid.h"
#include "ui/hot_spots.h"

// The shadow right of and below a w x h card at (x, y).
void DrawCardShadow(const Surface& surface, int x, int y, int w, int h);
// The framed help panel at (180, y) with the price and build-speed lines
// (and the worth line first when withWorth): the icons the cards use, then
// what they mean.
void DrawCatalogueHelp(const Surface& surface, int y, bool withWorth);

// The catalogue screens' parts for one frame over the screen already on the
// frame surface.
struct CatalogueFrameParts {
  HotSpot* spots;
  HotSpotList& list;
  FocusGrid& focus;
  int closeSpot;
  int (*answer)(int entry);  // 0 stays open, anything else passes up
  void (*redraw)();          // composes the backdrop again after an answer
};
// Escape or the right button close (effect 1); the arrows move the focus,
// Enter or Space choose the focused entry, the mouse chooses by a click and
// moves the focus when it moved. 1 closes, 0 stays, else the answer's result.
int CatalogueFrame(const CatalogueFrameParts& parts);
