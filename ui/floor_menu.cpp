/*
 * Runs the floor menu over the darkened frame and carries out the chosen row on the given floor.
 * Rows 1 to 4 empty the floor of its monsters, boxes, traps or stairs, and then the cached
 * background is rebuilt. Rows 5 and 6 regenerate the floor's rock, forget what every party
 * explored there and redraw the screen themselves. Until the tutorial is done, a mask of rows is
 * shown disabled.
 */
#include "ui/floor_menu.h"

#include <algorithm>

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "render/area.h"
#include "render/colour_tables.h"
#include "render/renderer.h"
#include "resources/sound.h"
#include "sim/effects.h"
#include "text/format_text.h"
#include "text/text_table.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"
#include "ui/menu_rows.h"
#include "ui/panels.h"

namespace {
enum FloorMenuRow { kRecallMonsters = 1, kClearBoxes, kClearTraps, kClearStairs, kRefillRock, kHollowOut };
constexpr int kRowCount = 6;
constexpr int kFirstLabel = 161, kTitleText = 361;
constexpr uint32_t kTutorialDisabled = 250;  // rows 2, 4, 5 and 6
constexpr Pixel kTitleFrame = 0x31F4;
// The title between the floor-up button (down to y 59) and the list, which
// ends above the command bar.
constexpr int kTitleDy = -190, kListDy = 14;

constexpr RowIcon kNone = {false, -1, 0, 0, 1.0f};
constexpr MenuRow kRows[kRowCount] = {
    {{{false, 10, -2, -5, 1.0f}, {false, 75, 22, 10, 1.0f}}},  {{{false, 11, -4, -8, 1.0f}, {false, 75, 22, 10, 1.0f}}},
    {{{false, 12, -4, -12, 1.0f}, {false, 75, 22, 10, 1.0f}}}, {{{false, 14, -2, -14, 1.0f}, {false, 75, 22, 10, 1.0f}}},
    {{{false, 15, -2, -14, 1.0f}, kNone}},                     {{{false, 13, -15, 2, 1.0f}, kNone}},
};

bool Clears(int row, int floor, uint8_t kind) {
  switch (row) {
    case kClearBoxes: return kind == CellTreasureBox;
    case kClearTraps: return kind >= CellTrapFirst && kind <= CellTrapLast;
    // On floor 0 the up stairs stay, and on any other floor both kinds go.
    case kClearStairs: return kind == CellStairsDown || (kind == CellStairsUp && floor != 0);
    default: return false;
  }
}

void RecallMonsters(int floor) {
  GameState& s = State();
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    Unit& u = s.UnitTable[id];
    // Heroes, units on other floors and units outside are left alone.
    if (u.id == 0 || IsHero(u) || u.floor != floor || IsOutside(u)) continue;
    ResetMonsterForReserve(u, true);
    u.post = 0;
  }
}

// Rows 1 to 4: one kind of thing off the floor.
void ClearFloor(int row, int floor) {
  PlayEffect(11);
  PlayEffect(20);
  PlayEffect(38);
  if (row == kRecallMonsters) {
    RecallMonsters(floor);
  } else {
    // Only cells with x from 1 to 36 and y from 1 to 25 are tested.
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 36; ++x) {
        if (!Clears(row, floor, CellAt(floor, x, y).kind)) continue;
        ClearCellObject(x, y, floor);
        SpawnEffectAtCell(x, y, 172, 2, 12, floor);
      }
  }
  GameState& s = State();
  // Whatever row was chosen, units outside whose post names this floor (the bits from 12 up) lose
  // that post.
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    Unit& u = s.UnitTable[id];
    if (u.id != 0 && !IsHero(u) && IsOutside(u) && u.post != 0 && (u.post >> 12) == floor) u.post = 0;
  }
  RecountDungeon();
}

void ForgetExploration(int floor) {
  GameState& s = State();
  // The explore map holds one block of kExploreCellsPerParty cells per party, with the floors in
  // turn inside it, so each party's slice for this floor is zeroed.
  for (int p = 0; p < kPartySlots; ++p)
    std::fill_n(&s.ExploreMap[p * kExploreCellsPerParty + floor * kCellsPerFloor], kCellsPerFloor, uint8_t{0});
}

// Rows 5 and 6: the floor's rock made anew, solid or as one cavern.
[[nodiscard]] int RemakeRock(int row, int floor) {
  const bool solid = row == kRefillRock;
  PlayEffect(20);
  PlaySoundFile(solid ? "DATA\\kabe_atk.ogg" : "DATA\\earthquake.ogg");
  // GenerateFloor is given only the mode, so the floor is shown, and so bound, first.
  ShowFloor(floor);
  // On failure -1 is returned before the exploration or the counts change.
  if (GenerateFloor(solid ? 0 : 1) == -1) return -1;
  ForgetExploration(floor);
  if (solid) ExcavateBuriedThings(false);
  RecountDungeon();
  // Drawing with refresh rebuilds the background from the new rock, which is why OpenFloorMenu
  // calls no RefreshBackground for these rows.
  DrawDungeonScreen(FrameSurface, true, false);
  if (solid) TerrainChanged(floor);
  return 0;
}
}  // namespace

int OpenFloorMenu(int floor) {
  PlayEffect(21);
  const Surface& f = FrameSurface;
  RemapRect(f, f, 0, 0, kScreenWidth, kScreenHeight, DarkenTable(3));
  char title[128];
  // The title numbers floors from 1, so floor 0 reads as 1.
  FormatText(title, sizeof title, GetText(GameText, kTitleText), floor + 1);
  DrawFittedTextPanel(f, 0, kTitleDy, title, 0, kTitleFrame);
  const char* labels[kRowCount];
  for (int i = 0; i < kRowCount; ++i) labels[i] = GetText(GameText, kFirstLabel + i);
  const uint32_t disabled = (State().ProgressFlags & ProgressTutorialDone) ? 0 : kTutorialDisabled;
  const int row = ShowChoiceList(0, kListDy, labels, kRowCount, false, -1, disabled, 0, 0,
                                 MenuRowPainter(kRows, kRowCount, 24));
  // A result of 0 or less is passed back unchanged, -1 being the closed window.
  if (row <= 0) return row;
  if (row <= kClearStairs) {
    ClearFloor(row, floor);
    RefreshBackground();
    return 0;
  }
  return RemakeRock(row, floor);
}
