// Shapes: ellipse outlines, the map's unit shadows, the hot-spot highlight and
// gauge bars.
#pragma once

#include <cstdint>

#include "render/surface.h"

// One-pixel outline around (cx, cy); opacity 1 sets the pixels, otherwise each
// becomes BlendColour(d, colour, truncate((1 - opacity) * 256)). Radii 0 and 0
// plot the four pixels around the centre.
void DrawEllipse(const Surface& dst, const Surface& clip, int cx, int cy, int rx, int ry,
                 Pixel colour, float opacity);

// The table a unit's shadow is remapped through (32768 entries); the unit
// layer sets it (normally darken table 4). Nothing is drawn while it is null.
extern const Pixel* ShadowTable;
// A filled 18 x 12 ellipse under a unit, remapped through ShadowTable and
// clipped to the map view.
void DrawShadowEllipse(const Surface& dst, int cx, int cy);

// The standard hot-spot highlight for a rectangle in hot-spot state `state`
// (1 disabled and 2 normal draw nothing; 3 hovered pulses with the ticks;
// others are half lit), then a light outline.
void DrawButtonGlow(const Surface& dst, const Rect& box, int state, uint32_t animTicks);

// A horizontal bar: value / maximum of the rectangle filled from the left, the
// rest in the back colour, a frame one pixel outside; colour -1 leaves a part
// undrawn. Values outside 0..maximum show an empty or full bar.
void DrawGauge(const Surface& dst, const Surface& clip, const Rect& box, int value, int maximum,
               int fillColour, int backColour, int frameColour);
