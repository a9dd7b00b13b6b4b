// Drawing ".v12" cells onto a surface. Every operation takes the sheet, the
// destination, a clip (only its x, y, width, height are read), the cell's
// top-left corner (x, y) in destination pixels and the cell index; an index
// outside the sheet draws nothing. All share one clipping walk over the run-
// length rows; they differ only in how a sprite pixel s combines with the
// destination pixel d:
//
//   DrawCell          d = s
//   DrawCellSoft      d = s, but the first and last visible pixel of each run
//                     become BlendColour(d, s, 102) (anti-aliased edges)
//   DrawCellAlpha     d = BlendColour(s, d, truncate(alpha * 256))
//   DrawCellAdd       channel-wise saturating add
//   DrawCellAddBias   per 8-bit channel d + s - bias, clamped to 0..255
//   DrawCellModulate  per 8-bit channel d * s / div, saturating at 256
//   RemapCellShape    d = table[d] under the cell's shape (its colours unused)
//
// Glyphs, sprites and window parts all go through these; fonts are sheets too.
#pragma once

#include <cstdint>

#include "render/surface.h"
#include "render/v12.h"

void DrawCell(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y, int cell);
void DrawCellSoft(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y,
                  int cell);
void DrawCellAlpha(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y,
                   int cell, float alpha);
void DrawCellAdd(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y,
                 int cell);
void DrawCellAddBias(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y,
                     int cell, int biasRed, int biasGreen, int biasBlue);
// A zero divisor saturates any lit channel.
void DrawCellModulate(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y,
                      int cell, uint16_t divRed, uint16_t divGreen, uint16_t divBlue);
// table has 32768 entries.
void RemapCellShape(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y,
                    int cell, const Pixel* table);

// The cell upside down in its own box: stored row k lands on row
// y + height - topBlank - 1 - k. The game draws "DATA\main.v12" cell 2
// (soft, clipped to the frame surface) and cell 26 (alpha) this way.
void DrawCellMirroredSoft(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x,
                          int y, int cell);
void DrawCellMirroredAlpha(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x,
                           int y, int cell, float alpha);

// The cell shrunk by nearest-neighbour sampling to 8 columns by 49 rows (a
// unit's thumbnail), copied opaquely, clipped to the destination (and clip).
void DrawCellSqueezed(const CV12HF& sheet, const Surface& dst, int x, int y, int cell);
void DrawCellSqueezed(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y, int cell);
