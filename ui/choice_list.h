// The modal choice list: up to 16 framed rows over a darkened screen, chosen
// by a click, or by the arrow keys and Enter/Space; Escape, the right button
// or (after the first 16 frames) a click outside cancel. An optional extra
// button sits under the rows. Runs as "choice".
#pragma once

#include <cstdint>
#include <functional>

#include "render/surface.h"
#include "ui/focus_grid.h"
#include "ui/hot_spots.h"

constexpr int kChoiceRowsMax = 16;

// Draws the row's own decoration at (x, y) and returns how far to move its
// label sideways.
using ChoiceRowPainter = std::function<int(const Surface& surface, int row, int x, int y)>;

// 0 cancelled, k + 1 row k chosen (count + 1: the extra button), -1 the
// window was closed. Bit i of disabledMask greys out row i. extraKind 0 has
// no extra button; otherwise it shows window part extraKind + 3. rowWidth
// <= 0 means 460. With no backdrop buffer nothing is shown and 0 returned.
[[nodiscard]] int ShowChoiceList(int dx, int dy, const char* const* labels, int count, bool darken,
                                 int chooseSound, uint32_t disabledMask, int extraKind, int rowWidth,
                                 const ChoiceRowPainter& rowPainter = nullptr);

// --- For tests: the state and the per-frame step ---------------------------
struct ChoiceListState {
  HotSpot entries[kChoiceRowsMax + 1];  // rows (and the extra button) and the terminator
  HotSpotList list;
  Rect listRect;   // the rows' area
  Rect extraRect;  // the extra button, width 0 when there is none
  int rowWidth;
  int chooseSound, cancelSound;
  int count, extraKind;
  FocusGrid focus;
};
ChoiceListState& ChoiceList();
void ResetChoiceList();
// One frame over the composed backdrop: 0 stays, 1 cancelled, k + 2 entry k
// chosen, -1 the window was closed while waiting for a release.
int ChoiceListFrame(int frame);
