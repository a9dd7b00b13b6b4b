// Keyboard focus over a grid of hot spots: the arrow keys move it between
// enabled cells, and the focused entry is drawn with a glow and a pointer.
#pragma once

#include <cstdint>
#include <memory>

#include "render/surface.h"
#include "ui/hot_spots.h"

enum FocusMove : int16_t { kFocusNone = 0, kFocusUp = 1, kFocusDown = 2, kFocusRight = 4, kFocusLeft = 8 };
constexpr uint8_t kFocusSilent = 0x1;  // no sound when the focus moves or is placed

struct FocusGrid {
  std::unique_ptr<HotSpot*[]> cells;  // cols x rows, row-major; null = no cell
  int32_t cols = 0, rows = 0;
  int32_t index = -1;  // focused cell, -1 none
  int32_t frames = 0;  // since the last move
  int16_t lastMove = kFocusNone;
  uint8_t flags = 0;
};

// A fresh grid of cols x rows empty cells with no focus. 0, or -1 when
// memory runs out (the out-of-memory error bit is set, the grid left empty).
int ResetFocus(FocusGrid& grid, int cols, int rows);
// Places the focus: from cell 0 one row down (wrapping), then on down past
// empty and disabled cells, at most rows steps.
void PlaceFocus(FocusGrid& grid);
// One frame of arrow keys (InputRepeat): up and down move a row and pick the
// enabled cell nearest the old one, left and right move within the row,
// wrapping. With no focus any arrow places it.
void StepFocus(FocusGrid& grid);
// Whether the focus rests on an entry that can be chosen.
bool FocusUsable(const FocusGrid& grid);
// The focused entry's glow (alpha; negative: PulseA + 0.1), its outline and
// the pointer left of it.
void DrawFocus(const FocusGrid& grid, float alpha, const Surface& surface);
