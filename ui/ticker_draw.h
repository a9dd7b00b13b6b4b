// Drawing the message ticker: a column of dark text boxes sliding in from
// the left edge, each line shown until its timer runs out.
#pragma once

#include <cstdint>

#include "render/surface.h"
#include "sim/effects.h"

// Counts every live line down by elapsed ticks and draws it at row
// 58 + 28 i; when none was live the next line to use goes back to 0.
void TickerDraw(MessageTicker& ticker, const Surface& destination, const Surface& clip, uint32_t elapsed);
