// Traps: an armed trap springs when a hero comes within its radius and stays
// active for a while, affecting every suitable unit that enters it.
#pragma once

#include "dungeon/records.h"

// One visit of a finished trap (every other step).
void TrapStep(Installation& trap);
// 1 when the unit notices the trap and avoids it.
int TrapSense(const Unit& u, const Installation& trap);
