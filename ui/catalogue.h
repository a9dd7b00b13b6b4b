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
// (and the worth line first when withWorth), each an icon and its text.
void DrawCatalogueHelp(const Surface& surface, int y, bool withWorth);

enum CatalogueInput { kCatalogueStay = 0, kCatalogueClose = 1, kCatalogueChosen = 2 };
// One frame of input over the screen already on the frame surface: Escape or
// the right button close (effect 1), the arrows move the focus, Enter or
// Space choose the focused entry, the mouse chooses by a click and moves the
// focus when it moved. *entry: the chosen entry's index in spots.
int CatalogueFrameInput(HotSpot* spots, HotSpotList& list, FocusGrid& focus, int* entry);
