/*
 * ResetTrapScreen lays out a hot spot for each card and for close and fills the focus grid.
 * DrawTrapScreenBackdrop paints the dimmed dungeon and the cards into BackdropBuffer, and
 * OpenTrapScreen dissolves that in and runs TrapScreenFrame. CatalogueFrame calls Answer for a
 * picked card: an available trap may be chosen, which records it in g_screen.chosen and leaves,
 * while another may be bought, which stays. OpenTrapScreen hands a trap back only when one was
 * recorded.
 */
#include "ui/trap_screen.h"

#include "dungeon/content_names.h"
#include "dungeon/content_tables.h"
#include "dungeon/dungeon_map.h"
#include "render/area.h"
#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "render/renderer.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "sim/renown.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/catalogue.h"
#include "ui/dungeon_screen.h"
#include "ui/effects_draw.h"
#include "ui/highlights.h"
#include "ui/item_cards.h"
#include "ui/message_dialog.h"
#include "ui/panels.h"
#include "ui/presentation.h"
#include "ui/transitions.h"

namespace {
//   cards 0 1 / 2 3 / 4 5 / 6, then [close]
constexpr int kCloseSpot = kTrapCount;
// A grid of 2 columns by 9 rows: card i takes cell i in row order, and close takes the first cell
// of the last row.
constexpr int kFocusCols = 2, kFocusRows = 9;
constexpr int kCardW = 436, kCardH = 74;
// Even cards go in the left column and odd cards in the right, with rows 85 apart: card 5 is at
// (490, 234).
constexpr Rect CardRect(int i) { return {i % 2 == 0 ? 34 : 490, 64 + 85 * (i / 2), kCardW, kCardH}; }
constexpr Rect kCloseRect = {370, 420, 220, 50};
static_assert(CardRect(kTrapCount - 1).y + kCardH <= kCloseRect.y);

constexpr int kCloseCell = 51, kCardCell = 69, kCardFootCell = 71;
constexpr int kTrapsPerFloor = 3;
constexpr int kEnlargedX = 262;

TrapScreenState g_screen;

// Returns 0 when the cell can't be read.
int CellHeight(int cell) {
  V12Cell c{};
  return GetV12Cell(MainSheet, cell, c) == 0 ? c.height : 0;
}

// The card with its description below, over the frame.
void DrawEnlargedCard(int trap, int y) {
  const Surface& f = FrameSurface;
  const int top = CellHeight(kCardCell);
  DrawDropShadow(f, kEnlargedX, y, kCardW, top + CellHeight(kCardFootCell), 4);
  DrawTrapCard(f, kEnlargedX, y, trap);
  DrawCell(MainSheet, f, f, kEnlargedX, y + top, kCardFootCell);
  // Each trap's description is entry 140 + trap.
  DrawTextShadowed(f, kEnlargedX + 10, y + 78, -1, GetText(GameText, 140 + trap), kAlignLeft, 21, 1);
}

// Any answer except a closed window gives 0, so Answer keeps the screen open after the note.
[[nodiscard]] int Note(int entry, int soundA) {
  const int r = ShowMessage(0, 0, GetText(GameText, entry), kButtonsOk, kBackdropFadeDark, soundA, 1,
                            kMessageBarYellow, kMessageBandYellow);
  return r == -1 ? -1 : 0;
}

// 0 yes, 1 no, -1 closed.
[[nodiscard]] int Ask(int entry, int trap, int dy, int soundA) {
  char text[512];
  FormatText(text, sizeof text, GetText(GameText, entry), TrapName(trap));
  return ShowMessage(0, dy, text, kButtonsOkCancel, kBackdropAsIs, soundA, 1, kMessageBarOrange, kNoBand);
}

// What a choice of the trap does. 1 when it was chosen, 0 to stay, -1.
int Answer(int trap) {
  GameState& s = State();
  const TrapDef& d = TrapDefs[trap];
  PlayEffect(3);
  // The low bit marks a trap already bought, which can be chosen to build; any other trap is
  // offered for sale.
  if (s.TrapAvailable[trap] & 1) {
    // Allows at most three traps per floor, counted on the current floor.
    if (s.FloorCounters[s.CurrentFloor][CountTraps] >= kTrapsPerFloor) {
      PlayEffect(18);
      return Note(12, 0);
    }
    PlayEffect(6);
    RemapRect(FrameSurface, FrameSurface, 0, 0, kScreenWidth, kScreenHeight, DarkenTable(2));
    DrawEnlargedCard(trap, 46);
    DrawCatalogueHelp(FrameSurface, 440, false);
    const int r = Ask(159, trap, 30, 0);
    // No (1) stays on the screen, while a closed window passes -1 on.
    if (r != 0) return r == -1 ? -1 : 0;
    g_screen.chosen = trap;
    return 1;
  }
  if (s.Funds < d.placeFunds || s.Essence < d.placeEssence) {
    PlayEffect(18);
    return Note(157, 3);
  }
  DimDungeonView(FrameSurface);
  DrawEnlargedCard(trap, 66);
  PlayEffect(25);
  PlayEffect(6);
  const int r = Ask(158, trap, 50, 3);
  if (r != 0) return r == -1 ? -1 : 0;
  PlayEffect(12);
  PlayEffect(20);
  // The trap is paid for and marked available; returning 0 keeps the screen open so it can now be
  // chosen.
  AddFunds(-d.placeFunds);
  AddEssence(-d.placeEssence);
  s.TrapAvailable[trap] |= 1;
  return 0;
}
}  // namespace

TrapScreenState& TrapScreen() { return g_screen; }

int ResetTrapScreen() {
  for (int i = 0; i < kTrapCount; ++i) {
    const Rect r = CardRect(i);
    g_screen.spots[i] = {kHotSpotNormal, r.x, r.y, r.width, r.height, DrawExtraButtonHighlight, 0};
  }
  g_screen.spots[kCloseSpot] = {kHotSpotNormal, kCloseRect.x, kCloseRect.y, kCloseRect.width, kCloseRect.height,
                                DrawExtraButtonHighlight, 0};
  g_screen.spots[kCloseSpot + 1] = {};
  g_screen.list = {g_screen.spots, -1, kPhaseIdle};
  g_screen.chosen = -1;
  if (ResetFocus(g_screen.focus, kFocusCols, kFocusRows) == -1) return -1;
  for (int i = 0; i < kTrapCount; ++i) g_screen.focus.cells[i] = &g_screen.spots[i];
  // Cell 2 * 8 = 16, the first cell of the last row.
  g_screen.focus.cells[kFocusCols * (kFocusRows - 1)] = &g_screen.spots[kCloseSpot];
  return 0;
}

void DrawTrapScreenBackdrop() {
  const Surface& b = BackdropBuffer;
  DrawDungeonScreen(b, false, false);
  DimDungeonView(b);
  for (int i = 0; i < kTrapCount; ++i) {
    const Rect r = CardRect(i);
    DrawCardShadow(b, r.x, r.y, r.width, r.height);
    DrawTrapCard(b, r.x, r.y, i);
  }
  DrawCell(MainSheet, b, b, kCloseRect.x, kCloseRect.y, kCloseCell);
}

int TrapScreenFrame(int) {
  // Each frame starts again from the backdrop before the effects and the catalogue's own drawing.
  CopyScreen(FrameSurface, BackdropBuffer);
  DrawEffects(FrameSurface);
  return CatalogueFrame({g_screen.spots, g_screen.list, g_screen.focus, kCloseSpot, Answer, DrawTrapScreenBackdrop});
}

int OpenTrapScreen(int* trap) {
  if (ResetTrapScreen() == -1) return -1;
  DrawTrapScreenBackdrop();
  PlayEffect(9);
  if (Dissolve3x3(FrameSurface, BackdropBuffer, 60) == -1) return -1;
  const int r = RunFrameLoop("traps", TrapScreenFrame, CurrentRate());
  if (r == -1) return -1;
  // No trap recorded means the catalogue was closed.
  if (g_screen.chosen < 0) return 1;
  *trap = g_screen.chosen;
  // Waits for the choosing press to be released before handing the trap back.
  return WaitInputRelease() == -1 ? -1 : 0;
}
