/*
 * Moves a keyboard focus over a row-major grid of hot-spot pointers and draws it. ResetFocus
 * allocates the grid and the caller fills its cells. StepFocus then runs once a frame on the
 * repeated arrow input, and DrawFocus paints the focused entry. The up, down, left and right moves
 * never land on empty cells, disabled entries or end markers, and when no usable cell is found the
 * focus stays where it was.
 */
#include "ui/focus_grid.h"

#include <cstdlib>
#include <new>

#include "platform/kit.h"
#include "render/area.h"
#include "render/cell_draw.h"
#include "resources/error_flags.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/input.h"

namespace {
constexpr int kFocusSound = 2;
constexpr int kPointerCell = 23;

bool Usable(const FocusGrid& g, int i) {
  return i >= 0 && i < g.cols * g.rows && g.cells[i] && g.cells[i]->state != kHotSpotDisabled &&
         g.cells[i]->state != kHotSpotEnd;
}

void Sound(const FocusGrid& g) {
  if (!(g.flags & kFocusSilent)) PlayEffect(kFocusSound);
}

// One row down or up from index, wrapping between the last and first rows.
int RowStep(const FocusGrid& g, int index, int direction) {
  const int total = g.cols * g.rows;
  int next = index + direction * g.cols;
  // Wrapping keeps the column: with 4 columns and 3 rows, index 9 moved down gives 1, and index 1
  // moved up gives 9.
  if (next >= total) next = index % g.cols;
  if (next < 0) next = (g.rows - 1) * g.cols + index % g.cols;
  return next;
}

// The enabled cell of the row holding `rowIndex` nearest to the entry `from`.
int NearestInRow(const FocusGrid& g, int rowIndex, const HotSpot* from) {
  const int first = rowIndex - rowIndex % g.cols;
  int best = -1, bestScore = 0;
  for (int i = first; i < first + g.cols; ++i) {
    if (!Usable(g, i)) continue;
    // Vertical distance weighs a hundred times the horizontal one. With no source every score is
    // 0, and since ties keep the earlier cell, the first usable cell wins.
    const int score = from ? std::abs(g.cells[i]->y - from->y) * 100 + std::abs(g.cells[i]->x - from->x) : 0;
    if (best < 0 || score < bestScore) best = i, bestScore = score;
  }
  return best;
}

void MoveVertically(FocusGrid& g, int direction) {
  const HotSpot* from = g.cells[g.index];
  int row = g.index;
  // At most rows tries, so if no row has a usable cell, the search ends with the index unchanged.
  for (int tries = 0; tries < g.rows; ++tries) {
    row = RowStep(g, row, direction);
    const int found = NearestInRow(g, row, from);
    if (found >= 0) {
      g.index = found;
      return;
    }
  }
}

void MoveSideways(FocusGrid& g, int direction) {
  if (g.cols < 2) return;
  const int first = g.index - g.index % g.cols;
  int column = g.index % g.cols;
  // Each other column is tried once, wrapping around the row.
  for (int tries = 1; tries < g.cols; ++tries) {
    column = (column + direction + g.cols) % g.cols;
    if (Usable(g, first + column)) {
      g.index = first + column;
      return;
    }
  }
}
}  // namespace

int ResetFocus(FocusGrid& grid, int cols, int rows) {
  // The old array is freed first, so a failed allocation leaves an empty grid with no focus.
  grid.cells.reset();
  grid.cols = grid.rows = 0;
  grid.index = -1;
  grid.frames = 0;
  grid.lastMove = kFocusNone;
  if (cols <= 0 || rows <= 0) return 0;
  // The trailing () value-initialises every pointer to null.
  grid.cells.reset(new (std::nothrow) HotSpot*[static_cast<size_t>(cols) * rows]());
  if (!grid.cells) {
    ErrorFlags |= kErrorOutOfMemory;
    return -1;
  }
  grid.cols = cols;
  grid.rows = rows;
  return 0;
}

void PlaceFocus(FocusGrid& grid) {
  if (!grid.cells) return;
  grid.index = 0;
  Sound(grid);
  // The step comes before the test, so cell 0 is checked only when the steps wrap back to it.
  for (int steps = 0; steps < grid.rows; ++steps) {
    grid.index = RowStep(grid, grid.index, 1);
    if (Usable(grid, grid.index)) break;
  }
  grid.lastMove = kFocusDown;
  grid.frames = 0;
}

void StepFocus(FocusGrid& grid) {
  if (!grid.cells) return;
  KitFocusGridInUse();  // a game controller's d-pad steps the focus, not the pointer
  ++grid.frames;
  const uint32_t arrows = InputRepeat & (kInputUp | kInputDown | kInputLeft | kInputRight);
  if (grid.index < 0) {
    if (arrows) PlaceFocus(grid);
    return;
  }
  if (!arrows) {
    grid.frames = 0;
    grid.lastMove = kFocusNone;
    return;
  }
  // With several arrows held, up wins over down, down over right, and right over left.
  if (arrows & kInputUp) {
    MoveVertically(grid, -1);
    grid.lastMove = kFocusUp;
  } else if (arrows & kInputDown) {
    MoveVertically(grid, 1);
    grid.lastMove = kFocusDown;
  } else if (arrows & kInputRight) {
    MoveSideways(grid, 1);
    grid.lastMove = kFocusRight;
  } else {
    MoveSideways(grid, -1);
    grid.lastMove = kFocusLeft;
  }
  // The sound plays on every arrow frame, even when no usable cell let the focus move.
  Sound(grid);
}

bool FocusUsable(const FocusGrid& g) {
  return g.index >= 0 && g.index < g.cols * g.rows && g.cells[g.index] && g.cells[g.index]->state >= kHotSpotNormal;
}

void DrawFocus(const FocusGrid& grid, float alpha, const Surface& s) {
  if (grid.index < 0 || grid.index >= grid.cols * grid.rows || !grid.cells[grid.index]) return;
  const HotSpot& e = *grid.cells[grid.index];
  BlendRect(s, s, e.x, e.y, e.w, e.h, 184, 176, 56, alpha < 0 ? PulseA + 0.1f : alpha);
  BlendFrameRect(s, s, e.x, e.y, e.w, e.h, 230, 220, 68, 0.9f);
  BlendFrameRect(s, s, e.x + 1, e.y + 1, e.w - 2, e.h - 2, 220, 200, 50, 0.8f);
  BlendFrameRect(s, s, e.x + 2, e.y + 2, e.w - 4, e.h - 4, 220, 200, 50, 0.5f);
  V12Cell pointer{};
  // If the pointer cell cannot be read, its height counts as 0, and the pointer's top sits at the
  // entry's middle.
  const int pointerHeight = GetV12Cell(CursorSheet, kPointerCell, pointer) == 0 ? pointer.height : 0;
  // Eight animation cells, each held for two frames: FrameCounter 5 gives kPointerCell + 2.
  DrawCell(CursorSheet, s, s, e.x - 50, e.y + (e.h - pointerHeight) / 2,
           kPointerCell + static_cast<int>((FrameCounter >> 1) & 7));
}
