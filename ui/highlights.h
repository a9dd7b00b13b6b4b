// The hot-spot painters the shared pieces use: the standard button glow,
// the choice-list row glow, the scrolling glow of a list's extra button and
// the glow of the dungeon screen's floor arrows.
// Each draws nothing for disabled and normal entries, pulses for a hovered
// one and holds steady for a pressed one.
#pragma once

#include <cstdint>

#include "render/surface.h"
#include "ui/hot_spots.h"

// The triangle pulse 0.085..0.425 over 32 ticks, the hovered glow's alpha.
float HighlightPulse(uint32_t ticks);

void DrawStandardHighlight(const Surface& surface, const HotSpot& spot, uint32_t animTicks);
void DrawRowHighlight(const Surface& surface, const HotSpot& spot, uint32_t animTicks);
void DrawExtraButtonHighlight(const Surface& surface, const HotSpot& spot, uint32_t animTicks);
// The arrow glow cell of the main sheet over a floor arrow, 10 pixels in;
// drawn upside down (a pixel lower) when the spot's spare is 1, the down
// arrow.
void DrawFloorArrowHighlight(const Surface& surface, const HotSpot& spot, uint32_t animTicks);
