// Lines for the message ticker: a language table entry formatted with the
// simulation's values, or a text already formatted.
#pragma once

#include "sim/sim_events.h"

// Appends language table entry `entry` formatted with the values to the
// message ticker.
void TickerMessage(int entry, const MessageArgs& args);
// The same for a text already formatted (Shift-JIS).
void TickerText(const char* text);
