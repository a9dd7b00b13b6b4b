/*
 * Runs the item catalogue: a grid of item cells, a treasure counter and a close button, from which
 * the player picks an item. OpenItemScreen recounts the dungeon, rebuilds the hot spots and focus
 * grid through ResetItemScreen, draws the backdrop into BackdropBuffer, dissolves to it and may
 * show the research notice. It then runs ItemScreenFrame, which copies the backdrop every frame
 * and lets CatalogueFrame route choices to Answer. Answer stores the picked item in
 * g_screen.chosen, which OpenItemScreen hands back. PlacedWorth and PlaceBox keep the treasure
 * worth in step with the boxes on the map.
 */
#include "ui/item_screen.h"

#include <algorithm>
#include <cstring>

#include "dungeon/content_names.h"
#include "dungeon/content_tables.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "render/area.h"
#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "sim/effects.h"
#include "text/alpha_text.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/catalogue.h"
#include "ui/dungeon_screen.h"
#include "ui/highlights.h"
#include "ui/item_cards.h"
#include "ui/message_dialog.h"
#include "ui/notice.h"
#include "ui/panels.h"
#include "ui/presentation.h"
#include "ui/transitions.h"

namespace {
//   items 0..34 in 7 rows of 5, then  [counter 35] [close 36]
constexpr int kCounterSpot = 35, kCloseSpot = 36;
// The 5 x 8 focus grid holds the seven item rows, with the counter and close buttons in the first
// two cells of the eighth row.
constexpr int kFocusCols = 5, kFocusRows = 8;
constexpr Rect kCounterRect = {110, 480, 220, 50};
constexpr Rect kCloseRect = {370, 480, 220, 50};
constexpr int kItemW = 180, kItemH = 62;
// Cells are 180 x 62 on a 186 x 66 pitch: item 7 sits in column 2, row 1, at x 18 + 372 = 390 and
// y 13 + 66 = 79.
constexpr Rect ItemRect(int i) { return {18 + 186 * (i % 5), 13 + 66 * (i / 5), kItemW, kItemH}; }
// The last row ends at 13 + 396 + 62 = 471, above the counter at 480.
static_assert(ItemRect(34).y + kItemH <= kCounterRect.y);

constexpr int kResearchCell = 64, kLockedCell = 65, kCounterCell = 66, kCloseCell = 51, kPointerCell = 2;
constexpr int kBoxesPerFloor = 7;
constexpr int kCounterStyle = 10;
constexpr int kCardX = 292, kCardY = 54;
constexpr int kExplainText = 402;

ItemScreenState g_screen;

HotSpot Spot(const Rect& r, bool enabled) {
  return {enabled ? kHotSpotNormal : kHotSpotDisabled, r.x, r.y, r.width, r.height, DrawExtraButtonHighlight, 0};
}

[[nodiscard]] int Note(const char* text, int dy, int background, int soundA) {
  // Any button yields 0; only -1 is passed on.
  const int r = ShowMessage(0, dy, text, kButtonsOk, background, soundA, 1, kMessageBarYellow, kMessageBandYellow);
  return r == -1 ? -1 : 0;
}

// The darkened screen with the item's card, ready for a message over it.
void ShowCard(int item) {
  // The frame is darkened through table 2 before the card is drawn on it.
  RemapRect(FrameSurface, FrameSurface, 0, 0, kScreenWidth, kScreenHeight, DarkenTable(2));
  DrawItemCard(FrameSurface, kCardX, kCardY, item, false);
}

// What a choice of the entry does. 1 when an item was chosen, 0 to stay, -1.
int Answer(int entry) {
  // The checks run in order: counter, item not yet researched, the floor's box limit, the item's
  // box limit, and only then the confirmation.
  const GameState& s = State();
  PlayEffect(3);
  char text[2048];
  if (entry == kCounterSpot) {
    char research[1024];
    ResearchText(s.ResearchLevel, research, sizeof research);
    FormatText(text, sizeof text, "%s\n%s", GetText(GameText, kExplainText), research);
    return Note(text, 0, kBackdropFadeDark, 3);
  }
  const int item = entry;
  // The item under research is enabled as a spot, but choosing it only shows its requirement.
  if (item >= s.ResearchLevel) {
    PlayEffect(25);
    ResearchText(item, text, sizeof text);
    return Note(text, 0, kBackdropFadeDark, 3);
  }
  // The limit of 7 boxes per floor is checked before the per-item limit.
  if (s.FloorCounters[s.CurrentFloor][CountBoxes] >= kBoxesPerFloor) {
    PlayEffect(18);
    return Note(GetText(GameText, 10), 0, kBackdropFadeDark, 0);
  }
  if (s.BoxesPerItem[item] >= ItemDefs[item].maxBoxes) {
    ShowCard(item);
    PlayEffect(18);
    return Note(GetText(GameText, 11), 30, kBackdropAsIs, 0);
  }
  PlayEffect(6);
  ShowCard(item);
  DrawCatalogueHelp(FrameSurface, 416, true);
  FormatText(text, sizeof text, GetText(GameText, 96), ItemName(item));
  const int r = ShowMessage(0, 30, text, kButtonsOkCancel, kBackdropAsIs, 0, 1, kMessageBarOrange, kNoBand);
  if (r == -1) return -1;
  // Only result 0 records the choice; any other answer stays on the screen.
  if (r != 0) return 0;
  g_screen.chosen = item;
  return 1;
}

// The first use of the screen with research under way points once at the
// cell of the item under research.
[[nodiscard]] int ResearchNotice() {
  GameState& s = State();
  // The notice needs a research level of 2 or more and an unset flag.
  if ((s.ProgressFlags & ProgressResearchNotice) || s.ResearchLevel <= 1) return 0;
  PlayEffect(25);
  // The index is clamped to the last item; the two pointers sit at 86 and 143 pixels into the
  // cell.
  const Rect r = ItemRect(std::min<int>(s.ResearchLevel, kItemCount - 1));
  DarkenOutside(FrameSurface, r, 3);
  DrawCell(MainSheet, FrameSurface, FrameSurface, r.x + 86, r.y + r.height - 4, kPointerCell);
  DrawCell(MainSheet, FrameSurface, FrameSurface, r.x + 143, r.y + r.height - 4, kPointerCell);
  if (ShowNotice(GetText(GameText, 329), 0, -100, 300) == -1) return -1;
  PlayEffect(3);
  // The flag is set only after the notice returns normally, so a closed window leaves it to show
  // again.
  s.ProgressFlags |= ProgressResearchNotice;
  DrawItemScreenBackdrop();
  return 0;
}
}  // namespace

ItemScreenState& ItemScreen() { return g_screen; }

int ResetItemScreen() {
  // Cells up to and including the research level are enabled; all later cells are disabled.
  const int level = std::min<int>(State().ResearchLevel, kItemCount - 1);
  for (int i = 0; i < kItemCount; ++i) g_screen.spots[i] = Spot(ItemRect(i), i <= level);
  g_screen.spots[kCounterSpot] = Spot(kCounterRect, true);
  g_screen.spots[kCloseSpot] = Spot(kCloseRect, true);
  // The zeroed entry after the last spot is the list's end marker.
  g_screen.spots[kItemScreenSpots] = {};
  g_screen.list = {g_screen.spots, -1, kPhaseIdle};
  g_screen.chosen = -1;
  // The focus grid is reset before its cells are pointed at the spots.
  if (ResetFocus(g_screen.focus, kFocusCols, kFocusRows) == -1) return -1;
  for (int i = 0; i < kItemCount; ++i) g_screen.focus.cells[i] = &g_screen.spots[i];
  g_screen.focus.cells[kFocusCols * (kFocusRows - 1)] = &g_screen.spots[kCounterSpot];
  g_screen.focus.cells[kFocusCols * (kFocusRows - 1) + 1] = &g_screen.spots[kCloseSpot];
  return 0;
}

void DrawItemScreenBackdrop() {
  const Surface& b = BackdropBuffer;
  const GameState& s = State();
  DrawDungeonScreen(b, false, false);
  SoftenRect(b, 0, 0, kScreenWidth, kScreenHeight);
  RemapRect(b, b, 0, 0, kScreenWidth, kScreenHeight, DarkenTable(3));
  for (int i = 0; i < kItemCount; ++i) {
    const Rect r = ItemRect(i);
    DrawCardShadow(b, r.x, r.y, r.width, r.height);
    if (i < s.ResearchLevel) {
      DrawItemRow(b, r.x, r.y, i);
    } else if (i == s.ResearchLevel) {
      DrawCell(MainSheet, b, b, r.x, r.y, kResearchCell);
      DrawTextShadowed(b, r.x + 7, r.y + 6, -1, ItemName(i), kAlignLeft, 0, 1);
    } else {
      DrawCell(MainSheet, b, b, r.x, r.y, kLockedCell);
    }
  }
  DrawCell(MainSheet, b, b, kCounterRect.x, kCounterRect.y, kCounterCell);
  // The counter shows TreasureWorth over the worth of the boxes placed on the map.
  DrawNumber(b, b, 234, 505, s.TreasureWorth, kCounterStyle, kAlignRight, 0, 0, 1.0f);
  const int after = DrawAlphaText(b, b, 234, 510, "/", 1, kAlignLeft, 0);
  DrawNumber(b, b, after + 2, 505, PlacedWorth(), kCounterStyle, kAlignLeft, 0, 0, 1.0f);
  DrawCell(MainSheet, b, b, kCloseRect.x, kCloseRect.y, kCloseCell);
}

int ItemScreenFrame(int) {
  CopyScreen(FrameSurface, BackdropBuffer);
  return CatalogueFrame({g_screen.spots, g_screen.list, g_screen.focus, kCloseSpot, Answer, DrawItemScreenBackdrop});
}

int OpenItemScreen(int* item) {
  RecountDungeon();
  if (ResetItemScreen() == -1) return -1;
  DrawItemScreenBackdrop();
  PlayEffect(9);
  if (Dissolve3x3(FrameSurface, BackdropBuffer, 60) == -1) return -1;
  if (ResearchNotice() == -1) return -1;
  const int r = RunFrameLoop("items", ItemScreenFrame, CurrentRate());
  if (r == -1) return -1;
  // Leaving without a choice returns 1; a chosen item returns 0 after the input is released.
  if (g_screen.chosen < 0) return 1;
  *item = g_screen.chosen;
  return WaitInputRelease() == -1 ? -1 : 0;
}

int PlacedWorth() {
  const GameState& s = State();
  int worth = 0;
  for (const Cell& c : s.CellGrid) {
    // Only treasure-box cells with an installation in 1..kInstallationSlots-1 count, and contents
    // of kItemDefCount or more add nothing.
    if (c.kind != CellTreasureBox || c.installation == 0 || c.installation >= kInstallationSlots) continue;
    const int item = s.Installations[c.installation].content;
    if (item < kItemDefCount) worth += ItemDefs[item].worth;
  }
  return worth;
}

void PlaceBox(int x, int y, int item, bool withEffect) {
  GameState& s = State();
  PlaySoundFile("DATA\\cre_kyoten.ogg");
  PlaceTreasureBox(x, y, item);
  if (withEffect) SpawnEffectAtCell(x, y, 24, 0, 12, s.CurrentFloor);
  RecountDungeon();
  // BestTreasure only rises, capped at 0xFFFF to fit its 16 bits: a worth of 70000 stores 65535.
  s.BestTreasure = static_cast<uint16_t>(std::min(std::max<int>(s.BestTreasure, PlacedWorth()), 0xFFFF));
}
