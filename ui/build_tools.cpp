/*
 * Implements the dungeon screen's building tools. The cell tools pass the pointer through
 * PickCell, which turns screen coordinates into a grid cell clamped to columns 2..35 and rows
 * 2..23. It refuses floor 0's entrance corner and offers to remove a nearby object. Only a 0
 * result lets ItemBoxTool, TrapTool or StairsTool build. TerrainToolFrame runs each frame while
 * BuildTool is 9 and keeps the previous stroke point in g_stroke, which is cleared whenever both
 * buttons are up.
 */
#include "ui/build_tools.h"

#include <cstdio>

#include "dungeon/content_names.h"
#include "dungeon/content_tables.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "platform/kit.h"
#include "render/area.h"
#include "render/renderer.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/input.h"
#include "sim/effects.h"
#include "text/format_text.h"
#include "text/text_table.h"
#include "ui/choice_list.h"
#include "ui/dungeon_layout.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"
#include "ui/gift_egg.h"
#include "ui/item_screen.h"
#include "ui/menu_rows.h"
#include "ui/message_dialog.h"
#include "ui/panels.h"
#include "ui/trap_screen.h"

namespace {
// The first stairs' gift egg is granted only while fewer than 42 monsters exist.
constexpr int kGiftMonsterLimit = 42;
constexpr int kCatalogueMusic = 3;
// Map-space bounds that clamp digging strokes; raising strokes are not clamped.
constexpr int kDigMinX = 50, kDigMaxX = 558, kDigMinY = 50, kDigMaxY = 382;

// A coordinate of -1 means no previous point. TerrainStroke updates both through pointers to join
// successive points.
struct StrokeState {
  int prevX = -1, prevY = -1;
  uint32_t frames = 0;  // frames of the current drag, for the sound's rhythm
};
StrokeState g_stroke;

// Floor 0's columns 31 and up and rows up to 5. After PickCell's clamp that is cells (31..35,
// 2..5).
bool InEntranceArea(int floor, int x, int y) { return floor == 0 && x >= 31 && y <= 5; }
// Bit floor of UnlockedFloors: floor 2 reads bit value 4.
bool Unlocked(int floor) { return (State().UnlockedFloors >> floor) & 1; }

[[nodiscard]] int Tell(int entry, int soundA) {
  const int r = ShowMessage(0, 0, GetText(GameText, entry), kButtonsOk, kBackdropAsIs, soundA, 1, kMessageBarYellow,
                            kMessageBandYellow);
  return r == -1 ? -1 : 0;
}

// 0 confirmed, 1 cancelled, -1 closed.
[[nodiscard]] int Ask(const char* text) {
  return ShowMessage(0, 0, text, kButtonsOkCancel, kBackdropAsIs, 0, 1, kMessageBarOrange, kNoBand);
}

// The removal question for the object at the cell.
void DescribeObject(int floor, int x, int y, char* text, int size) {
  const Cell& c = CellAt(floor, x, y);
  if (c.kind == CellStairsUp || c.kind == CellStairsDown) {
    FormatText(text, size, GetText(GameText, 4), GetText(GameText, c.kind == CellStairsUp ? 0 : 1));
  } else if (c.kind == CellTreasureBox) {
    FormatText(text, size, GetText(GameText, 6), ItemName(State().Installations[c.installation].content));
  } else {
    FormatText(text, size, GetText(GameText, 7), TrapName(c.kind - CellTrapFirst));
  }
}

// Removes the object at the cell after asking. 0 (asked), -1 closed.
[[nodiscard]] int OfferRemoval(int floor, int x, int y) {
  char text[512];
  DescribeObject(floor, x, y, text, sizeof text);
  PlayEffect(6);
  // The screen is tinted before the question.
  BlendRect(FrameSurface, FrameSurface, 0, 0, kScreenWidth, kScreenHeight, 200, 56, 0, 0.6f);
  const int answer = Ask(text);
  if (answer != 0) return answer == -1 ? -1 : 0;
  const uint8_t kind = CellAt(floor, x, y).kind;
  // TerrainChanged runs before the clear, while the cell still holds the stairs.
  if (kind == CellStairsUp || kind == CellStairsDown) TerrainChanged(floor);
  PlaySoundFile("DATA\\del_kyoten.ogg");
  ClearCellObject(x, y, floor);
  RecountDungeon();
  RefreshBackground();
  return 0;
}

// Counts live non-hero units from id 1 to below the lower of UnitHighWater and kUnitSlots.
int MonsterCount() {
  int n = 0;
  const GameState& s = State();
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id)
    if (s.UnitTable[id].id != 0 && !IsHero(s.UnitTable[id])) ++n;
  return n;
}

// The debris thrown up where the main stroke lands.
void Debris(int x, int y, int direction) {
  const int floor = State().CurrentFloor;
  const int lifetime = 10 + KitRandom(2);
  if (direction < 0) {
    const bool shallow = Elevation(x, y + 4) <= Terrain().minValue + 10;
    SpawnEffect(static_cast<float>(x), static_cast<float>(y + 4), 36, 1, shallow ? 2 : lifetime, floor);
  } else {
    const bool ground = Terrain().samples && Elevation(x, y + 8) >= 0;
    SpawnEffect(static_cast<float>(x), static_cast<float>(y + 8), 12, 3, ground ? 3 : lifetime, floor);
  }
}

bool InTerrainArea(int x, int y) {
  // The map view with its top 16 pixels higher, so the cursor's tip reaches the top row.
  return x >= kMapViewRect.x && x < kMapViewRect.x + kMapViewRect.width && y >= kMapViewRect.y - 16 &&
         y < kMapViewRect.y - 16 + kMapViewRect.height;
}
}  // namespace

void ResetTerrainStroke() { g_stroke = StrokeState{}; }

int PickCell(int x, int y, int* cellX, int* cellY, bool fromSelect) {
  int cx = (x + MapScrollX - MapView.x) / kCellSize;
  int cy = (y + MapScrollY - MapView.y - 20) / kCellSize;
  // The raw offsets are tested before division, because integer division truncates toward zero: an
  // offset of -5 would otherwise land in cell 0.
  if (x + MapScrollX - MapView.x < 0 || y + MapScrollY - MapView.y - 20 < 0 || !InsideGrid(cx, cy)) return 1;
  if (!fromSelect) {
    Run().GameSpeed = 0;
    PlayEffect(21);
  }
  // The clamp comes after the grid test, so a click on the grid's edge still builds two cells in.
  cx = cx < 2 ? 2 : cx > 35 ? 35 : cx;
  cy = cy < 2 ? 2 : cy > 23 ? 23 : cy;
  *cellX = cx;
  *cellY = cy;
  const int floor = State().CurrentFloor;
  if (InEntranceArea(floor, cx, cy)) {
    // A select pick accepts the entrance corner silently.
    if (fromSelect) return 0;
    PlayEffect(18);
    return Tell(8, 3) == -1 ? -1 : 1;
  }
  int ox = cx, oy = cy;
  // FindObjectNear moves (ox, oy) onto the object found, and that cell is reported instead.
  if (!FindObjectNear(&ox, &oy, floor)) return 0;
  *cellX = ox;
  *cellY = oy;
  // Removal is offered only after tutorial step 11; before that only the refusal sound plays.
  // Either way the pick is handled (1).
  if (State().TutorialStep > 11) {
    if (OfferRemoval(floor, ox, oy) == -1) return -1;
  } else {
    PlayEffect(18);
  }
  return 1;
}

int TerrainToolFrame(bool commandBarPressed) {
  GameState& s = State();
  if (commandBarPressed || s.BuildTool != 9) return 0;
  const bool left = InputHeld & kInputLeftButton, right = InputHeld & kInputRightButtonCopy;
  if (!left && !right) {
    ResetTerrainStroke();
    return 0;
  }
  // prevY is cleared so the next point inside doesn't join across the gap. Returning 1 while prevX
  // is set keeps the command bar resting during a drag that left the map.
  if (!InTerrainArea(Input.mouseX, Input.mouseY)) {
    g_stroke.prevY = -1;
    return g_stroke.prevX >= 0 ? 1 : 0;
  }
  if (!Unlocked(s.CurrentFloor)) {
    PlayEffect(5);
    return Tell(356, 3) == -1 ? -1 : 1;
  }
  int direction = Run().TerrainDirection < 0 ? -1 : 1;
  // The right button flips the stored direction, so it always does the opposite of the left.
  if (right) direction = -direction;
  int x = Input.mouseX - MapView.x + MapScrollX;
  int y = Input.mouseY - MapView.y + MapScrollY;
  if (direction < 0) {
    x = x < kDigMinX ? kDigMinX : x > kDigMaxX ? kDigMaxX : x;
    y = y < kDigMinY ? kDigMinY : y > kDigMaxY ? kDigMaxY : y;
  }
  const bool newPress = (InputPressed & (kInputLeftButton | kInputRightButtonCopy)) != 0;
  const bool alongSegment = g_stroke.prevX >= 0 && g_stroke.prevY >= 0;
  ++g_stroke.frames;
  // Sound on a new press, every 7th frame, or every 3rd frame while joining points. Frames 3, 6, 7
  // and 9 all sound during a drag.
  if (newPress || g_stroke.frames % 7 == 0 || (alongSegment && g_stroke.frames % 3 == 0))
    PlayEffect(direction < 0 ? 42 : 43);
  // The current floor is bound before the effect and the stroke touch the terrain.
  BindFloor(s.CurrentFloor);
  Debris(x, y, direction);
  TerrainStroke(x, y, s.TerrainBrush, direction, &g_stroke.prevX, &g_stroke.prevY);
  RefreshBackground();
  return 1;
}

int ItemBoxTool(int px, int py) {
  int x = 0, y = 0;
  const int picked = PickCell(px, py, &x, &y, false);
  // A handled or refused pick builds nothing and returns 0, unless the window closed.
  if (picked != 0) return picked == -1 ? -1 : 0;
  StartMusic(kCatalogueMusic);
  int item = 0;
  const int r = OpenItemScreen(&item);
  // Leaving the item screen without a choice returns 0 and places nothing.
  if (r != 0) return r == -1 ? -1 : 0;
  PlaceBox(x, y, item, true);
  RefreshBackground();
  return 0;
}

int TrapTool(int px, int py) {
  int x = 0, y = 0;
  const int picked = PickCell(px, py, &x, &y, false);
  if (picked != 0) return picked == -1 ? -1 : 0;
  StartMusic(kCatalogueMusic);
  int trap = 0;
  const int r = OpenTrapScreen(&trap);
  if (r != 0) return r == -1 ? -1 : 0;
  GameState& s = State();
  PlaceTrap(x, y, trap);  // with its sound, the floor's count and display slot
  SpawnEffectAtCell(x, y, 24, 0, 12, s.CurrentFloor);
  RefreshBackground();
  return 0;
}

int StairsTool(int px, int py) {
  int x = 0, y = 0;
  const int picked = PickCell(px, py, &x, &y, false);
  if (picked != 0) return picked == -1 ? -1 : 0;
  GameState& s = State();
  const int floor = s.CurrentFloor;

  // Floor 0 always builds down and the last floor always builds up. Middle floors ask: choice 1 is
  // up, 2 is down.
  bool down = floor == 0;
  if (floor != 0 && floor != kFloorCount - 1) {
    const char* labels[2] = {GetText(GameText, 2), GetText(GameText, 3)};
    static constexpr MenuRow kRows[2] = {{{{false, 34, 0, -14, 1.0f}, {false, -1, 0, 0, 1.0f}}},
                                         {{{false, 35, 0, -14, 1.0f}, {false, -1, 0, 0, 1.0f}}}};
    const int choice = ShowChoiceList(0, 0, labels, 2, true, 3, 0, 0, 0, MenuRowPainter(kRows, 2, 0));
    // 0 and -1 pass straight through.
    if (choice <= 0) return choice;
    down = choice == 2;
  }
  const int target = down ? floor + 1 : floor - 1;
  // Only floor 0 has the corner, so this refuses stairs going up onto it.
  if (InEntranceArea(target, x, y)) {
    PlayEffect(18);
    return Tell(8, 3);
  }
  int ox = x, oy = y;
  // An object at the target end is removed after asking, without OfferRemoval's tint or recount;
  // RecountDungeon runs at the end.
  if (FindObjectNear(&ox, &oy, target)) {
    char text[512];
    DescribeObject(target, ox, oy, text, sizeof text);
    PlayEffect(6);
    const int answer = Ask(text);
    if (answer != 0) return answer == -1 ? -1 : 0;
    const uint8_t kind = CellAt(target, ox, oy).kind;
    if (kind == CellStairsUp || kind == CellStairsDown) TerrainChanged(target);
    PlaySoundFile("DATA\\del_kyoten.ogg");
    ClearCellObject(ox, oy, target);
  }
  // Only going down can meet a locked floor. The price comes from FloorUnlockCost by the current
  // floor, and a nonzero PayCost means the price can't be paid.
  if (down && !Unlocked(target)) {
    const int price = FloorUnlockCost[floor];
    PlayEffect(25);
    PlayEffect(6);
    DrawDungeonScreen(FrameSurface, false, false);
    DimDungeonView(FrameSurface);
    char text[512];
    FormatText(text, sizeof text, GetText(GameText, 354), price);
    const int answer = Ask(text);
    if (answer != 0) return answer == -1 ? -1 : 0;
    if (PayCost(price, 0) != 0) {
      PlayEffect(18);
      return Tell(160, 3);
    }
    s.UnlockedFloors = static_cast<uint8_t>(s.UnlockedFloors | (1u << target));
  }

  PlaySoundFile("DATA\\cre_kyoten.ogg");
  // PlaceCellObject may move (x, y), and the moved cell is used on the target floor so both ends
  // line up. CurrentFloor and the bound floor switch to the target only for that placement.
  PlaceCellObject(&x, &y, down ? CellStairsDown : CellStairsUp);
  SpawnEffectAtCell(x, y, 12, 0, 12, floor);
  SpawnEffectAtCell(x, y, 0, 2, 12, floor);
  s.CurrentFloor = static_cast<uint8_t>(target);
  BindFloor(target);
  PlaceCellObject(&x, &y, down ? CellStairsUp : CellStairsDown);
  s.CurrentFloor = static_cast<uint8_t>(floor);
  BindFloor(floor);
  int egg = 0;
  // The flag is set even when the monster limit withholds the egg, so the gift is tried once.
  if (!(s.ProgressFlags & ProgressStairsGift)) {
    s.ProgressFlags |= ProgressStairsGift;
    if (MonsterCount() < kGiftMonsterLimit) egg = GrantGiftEgg();
  }
  RecountDungeon();
  RefreshBackground();
  // egg 0 means none was granted.
  return egg ? ShowGiftEgg(UnitById(egg)) : 0;
}
