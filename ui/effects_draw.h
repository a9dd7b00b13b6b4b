// Drawing the effects list onto the map view, and the resource counters'
// flashes over the status panel.
#pragma once

#include "render/surface.h"

// Every live effect of the shown floor (and those of every floor) at the map
// view's origin moved back by the map scroll, clipped to the map view:
// projectiles with their fading trail, the others by age, each in its draw
// mode. Then the counter flashes.
void DrawEffects(const Surface& destination);
// Each flashing counter's rectangle tinted, fading over 30 frames (at most
// 0.7 opaque), and counted down.
void DrawCounterFlashes(const Surface& destination);
