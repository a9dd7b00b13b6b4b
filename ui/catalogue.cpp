/*
 * Shared pieces of the catalogue screens: card shadows, a help panel explaining the icon lines,
 * and a per-frame handler. CatalogueFrame asks ChosenEntry for the entry picked by keyboard focus
 * or mouse. It closes on Escape, the right button or the close spot. Otherwise it passes the entry
 * to parts.answer, then redraws and resets the hot spots only when answer returns 0.
 */
#include "ui/catalogue.h"

#include "render/area.h"
#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "render/renderer.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/input.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/panels.h"

namespace {
constexpr int kWorthIconCell = 72, kFundsIconCell = 73, kEssenceIconCell = 74;
constexpr int kHelpFirstText = 113;  // worth, price, build speed
constexpr int kIconPitch = 28;
constexpr Pixel kHelpFrame = 0x31EA, kHelpFill = 0x1041;

// The focus index must lie in the grid, and its cell must be non-null with a state of at least
// kHotSpotNormal.
bool Usable(const FocusGrid& g) {
  return g.index >= 0 && g.index < g.cols * g.rows && g.cells[g.index] && g.cells[g.index]->state >= kHotSpotNormal;
}
}  // namespace

void DrawCardShadow(const Surface& s, int x, int y, int w, int h) {
  // Two 3-pixel bands, right and below and offset 4 from the corner, are darkened with table 4.
  // The two lines after them add a 1-pixel outer edge with table 5.
  RemapRect(s, s, x + w, y + 4, 3, h - 4, DarkenTable(4));
  RemapRect(s, s, x + 4, y + h, w - 1, 3, DarkenTable(4));
  RemapRect(s, s, x + w + 3, y + 4, 1, h - 1, DarkenTable(5));
  RemapRect(s, s, x + 4, y + h + 3, w, 1, DarkenTable(5));
}

// The worth line (the chest), the price line (the coin for Funds and the
// crystal for Essence, as the cards show them) and the build-speed line,
// which the cards label in words.
void DrawCatalogueHelp(const Surface& s, int y, bool withWorth) {
  const int lines = withWorth ? 3 : 2;
  DrawFramedPanel(s, 180, y, 600, withWorth ? 92 : 68, kHelpFrame, kHelpFill, false);
  for (int i = 0; i < lines; ++i) {
    const int line = i + (withWorth ? 0 : 1);
    const int ly = y + 8 + 24 * i;
    if (line == 0) DrawCell(MainSheet, s, s, 192, ly, kWorthIconCell);
    if (line == 1) {
      DrawCell(MainSheet, s, s, 192, ly, kFundsIconCell);
      DrawCell(MainSheet, s, s, 192 + kIconPitch, ly, kEssenceIconCell);
    }
    DrawTextShadowed(s, 192 + 2 * kIconPitch + 6, ly + 5, -1, GetText(GameText, kHelpFirstText + line), kAlignLeft, 0,
                     0);
  }
}

namespace {
// The entry chosen this frame, -1 none, -2 the screen closes.
int ChosenEntry(HotSpot* spots, HotSpotList& list, FocusGrid& focus) {
  // This tests held rather than pressed input, so a key still down when the screen opens closes it
  // at once.
  if (InputHeld & (kInputEscape | kInputRightButton)) {
    PlayEffect(1);
    return -2;
  }
  StepFocus(focus);
  DrawFocus(focus, -1.0f, FrameSurface);
  if ((InputPressed & (kInputEnter | kInputSpace)) && Usable(focus))
    return static_cast<int>(focus.cells[focus.index] - spots);
  int index = -1;
  const int phase = UpdateHotSpots(list, &index, FrameSurface, Input.mouseX, Input.mouseY,
                                   (InputHeld & kInputLeftButton) != 0, AnimTicks);
  // The mouse takes the focus only when it moves, so a still pointer never overrides keyboard
  // focus.
  if (index >= 0 && Input.moved) {
    for (int c = 0; c < focus.cols * focus.rows; ++c)
      if (focus.cells[c] == &spots[index]) focus.index = c;
  }
  return phase == kPhaseChosen ? index : -1;
}
}  // namespace

int CatalogueFrame(const CatalogueFrameParts& parts) {
  const int entry = ChosenEntry(parts.spots, parts.list, parts.focus);
  // 1 closes the screen. Any nonzero answer is passed on unchanged, with no redraw.
  if (entry == -2 || entry == parts.closeSpot) return 1;
  if (entry < 0) return 0;
  const int r = parts.answer(entry);
  if (r != 0) return r;
  parts.redraw();
  ResetHotSpots(parts.list);
  return 0;
}
