/*
 * Draws the click flashes and then the game cursor onto the frame surface. The cell and hot spot
 * come from CursorShape, and the animation from AnimTicks and Phase12. CursorScope saves
 * CursorShape and the hidden bit when it is constructed and writes them back when it is destroyed.
 */
#include "shell/mouse_cursor.h"

#include "render/cell_draw.h"
#include "render/renderer.h"
#include "resources/resource_loading.h"
#include "shell/frame_clock.h"
#include "shell/input.h"

void DrawClickFlashes() {
  for (ClickFlash& flash : ClickFlashes) {
    if (flash.timer == 0) continue;
    DrawCellAlpha(CursorSheet, FrameSurface, FrameSurface, flash.x, flash.y, 0,
                  static_cast<float>(flash.timer) * 0.2f);
    if (flash.timer == 5) DrawCellAdd(CursorSheet, FrameSurface, FrameSurface, flash.x, flash.y, 0);
    --flash.timer;
  }
}

void DrawMouseCursor() {
  // With no frame surface nothing is drawn, and flash timers do not count down.
  if (!FrameSurface.pixels) return;
  DrawClickFlashes();
  if (ScreenFlags & kScreenCursorHidden) return;
  int cell = CursorShape, x = Input.mouseX - 102, y = Input.mouseY - 96;
  if (CursorShape == kCursorArrow) {
    // Cycles through cells 1 to 8, one step every 3 AnimTicks (150 ms), so a full turn takes 1.2
    // s.
    cell = 1 + static_cast<int>((AnimTicks / 3) & 7);
  } else if (CursorShape == kCursorContinue) {
    x = Input.mouseX - 33;
    // Bobs down and back by 0 to 5 pixels over 12 frames.
    y = Input.mouseY - 25 + Phase12;
  }
  if (InputHeld & kInputCtrl)
    DrawCellAdd(CursorSheet, FrameSurface, FrameSurface, x, y, cell);
  else
    DrawCell(CursorSheet, FrameSurface, FrameSurface, x, y, cell);
}

CursorScope::CursorScope() : shape_(CursorShape), hidden_((ScreenFlags & kScreenCursorHidden) != 0) {}
CursorScope::~CursorScope() {
  CursorShape = shape_;
  ScreenFlags = hidden_ ? (ScreenFlags | kScreenCursorHidden) : (ScreenFlags & ~kScreenCursorHidden);
}
