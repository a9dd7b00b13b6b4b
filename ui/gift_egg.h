// The one-time gift of a monster (the first stairs built): the egg's card
// shown with its message in a panel over the dimmed dungeon.
#pragma once

#include "dungeon/records.h"

// The language table's entry that announces the gift. The ticker leaves it
// to this panel.
constexpr int kGiftEggMessage = 375;

// 0, or -1 when the window was closed.
[[nodiscard]] int ShowGiftEgg(const Unit& egg);
