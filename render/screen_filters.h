// Whole-picture operations the screens and transitions share: clearing the
// frame, greyscale, and the soft blur of whole screens and panels.
#pragma once

#include "render/surface.h"

// Every byte of the frame surface to 0.
void ClearFrameSurface();
// The surface's 960 x 540 pixels (at most its own size) to the mean of their
// three 5-bit channels.
void GreyscaleSurface(const Surface& surface);
// Two smoothing passes over the rectangle in place, clipped to the surface:
// forward, each pixel towards the mean of its right, lower and lower-right
// neighbours; backward, each lower-right pixel towards the mean of the pixel,
// its right and its lower neighbour. A one-colour area stays as it is.
void SoftenRect(const Surface& surface, int x, int y, int w, int h);
