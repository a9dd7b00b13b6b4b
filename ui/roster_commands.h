// What the roster does with the monster the player chose: its due trainings,
// hatching an egg, pairing it with the chosen partner, or its command list
// (place or withdraw, details, pair, marks, dismiss).
#pragma once

#include "dungeon/records.h"

// 0, or -1 when the window was closed. Roster().placing gets the unit when
// the player picks it for placement.
[[nodiscard]] int MonsterChosen(Unit& unit);
// The two training offers over the roster: 0 one was taken, 1 declined, -1.
[[nodiscard]] int ShowTrainingOffer(Unit& unit);
