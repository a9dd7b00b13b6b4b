// The item and trap cards of the catalogue screens (the hero profile draws
// the item card's effect line too), and the research requirement text.
#pragma once

#include "render/surface.h"

// The item's row: its name (red once its boxes are used up) with worth,
// Funds and Essence below.
void DrawItemRow(const Surface& surface, int x, int y, int item);
// The full card: the row, boxes left / limit, build speed, the effect line
// and who the effect reaches. compact: only the effect line, at (x + 9, y).
void DrawItemCard(const Surface& surface, int x, int y, int item, bool compact);
// The trap's card: its prices and strength once available, else the
// one-time price that makes it available.
void DrawTrapCard(const Surface& surface, int x, int y, int trap);

// The research requirement of the item: a heading, then one line per
// class with the kills counted so far and the kills needed.
void ResearchText(int item, char* text, int size);
