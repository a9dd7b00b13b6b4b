// The game's sticky error word. Bit 0 is set by every failed allocation (out of
// memory) and never cleared.
#pragma once

#include <cstdint>

constexpr uint16_t kErrorOutOfMemory = 0x1;
extern uint16_t ErrorFlags;
