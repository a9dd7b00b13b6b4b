// Area operations that need no source image: solid, translucent and dithered
// fills, outlines and remapping through a 32768-entry colour table.
//
// The forms taking a clip Surface clip the rectangle first and draw only the
// visible part. The others trust the caller to stay inside the surface and only
// drop rows above 0. Coordinates are in the destination's pixel buffer.
#pragma once

#include <cstdint>

#include "render/surface.h"

void FillRect(const Surface& dst, int x, int y, int w, int h, Pixel colour);
void FillRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h, Pixel colour);

// One-pixel outline; the clipped form outlines the clipped rectangle.
void DrawFrameRect(const Surface& dst, int x, int y, int w, int h, Pixel colour);
void DrawFrameRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h,
                   Pixel colour);
// The outline of the whole rectangle, drawing only what lies inside the clip.
void DrawFrameRectVisible(const Surface& dst, const Surface& clip, int x, int y, int w, int h,
                          Pixel colour);

// Each pixel becomes BlendColour(pixel, colour, truncate((1 - opacity) * 256)).
void BlendRect(const Surface& dst, int x, int y, int w, int h, int red8, int green8, int blue8,
               float opacity);
void BlendRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h, int red8,
               int green8, int blue8, float opacity);
void BlendFrameRect(const Surface& dst, int x, int y, int w, int h, int red8, int green8,
                    int blue8, float opacity);
// The outline of the whole rectangle, blending only what lies inside the clip.
void BlendFrameRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h, int red8,
                    int green8, int blue8, float opacity);
// Blends every other pixel: row r of the rectangle starts at column r mod 2.
void DitherBlendRect(const Surface& dst, int x, int y, int w, int h, int red8, int green8,
                     int blue8, float opacity);
// The clipped dithers keep the pattern anchored at the unclipped corner.
void DitherBlendRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h, int red8,
                     int green8, int blue8, float opacity);

// pixel = table[pixel]; the table has 32768 entries.
void RemapRect(const Surface& dst, int x, int y, int w, int h, const Pixel* table);
void RemapRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h,
               const Pixel* table);
void DitherRemapRect(const Surface& dst, int x, int y, int w, int h, const Pixel* table);
void DitherRemapRect(const Surface& dst, const Surface& clip, int x, int y, int w, int h,
                     const Pixel* table);
// Remaps the surface's own rectangle through darken table k (0..6).
void DarkenSurface(const Surface& surface, int k);

// The fills, blends and remaps run 8 pixels a step with SSE2 where the machine
// has it. Tests and benchmarks switch to the per-pixel path to compare.
enum class AreaPath { PerPixel, Vector };
void SetAreaPath(AreaPath path);
