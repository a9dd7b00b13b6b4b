// Short self-contained animations that take the frame surface from one
// picture to another. Each runs and presents its own frames at its own period
// (the previous period is restored on every way out), runs as "transition",
// and jumps to its final picture when a mouse button is newly pressed. Each
// returns 0 when done or skipped (the click flashes cleared) and -1 when the
// window was closed, leaving the surface as drawn so far.
#pragma once

#include "render/surface.h"

// Up to 9 frames darkening to seven eighths each, then black.
[[nodiscard]] int FadeToBlack(const Surface& surface, int rate);
// 29 frames from BackdropBuffer towards white, then white.
[[nodiscard]] int FadeToWhite(const Surface& surface);
// BackdropBuffer revealed row by row from the left in ragged chunks.
[[nodiscard]] int WipeReveal(const Surface& surface);
// 9 frames, each copying one pixel of every 3 x 3 block from source.
[[nodiscard]] int Dissolve3x3(const Surface& destination, const Surface& source, int rate);
// Source rows copied onto the frame surface in bands of 10, each band's next
// four rows blended towards the source at opacity first.
[[nodiscard]] int BlindsCrossFade(const Surface& source, float opacity, int rate);
// Two checkerboard passes of blocks sliding in from the centre lines, all four
// quadrants mirrored; a skip ends only the pass it falls in.
[[nodiscard]] int MirroredBlockReveal(const Surface& surface, const Surface& source);
