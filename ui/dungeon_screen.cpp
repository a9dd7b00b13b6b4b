/*
 * Draws the dungeon screen in two layers. RefreshBackground renders into SceneBuffer the terrain,
 * the VHA cell, the exit sign, the fill marker, the build-limit labels and the darkened locked
 * floor buttons. DrawDungeonScreen copies that scene into dst on every call. It then draws the
 * approach lane, map layer, post markers, tool cursor, the VHA cell again clipped to the map view,
 * the status bar, shading, effects and the ticker. Battle mode skips the building parts. Callers
 * pass refresh when the scene must be rebuilt first.
 */
#include "ui/dungeon_screen.h"

#include <algorithm>
#include <cstring>

#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/terrain_draw.h"
#include "dungeon/units.h"
#include "render/area.h"
#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "render/geometry.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/resource_loading.h"
#include "shell/frame_clock.h"
#include "shell/input.h"
#include "sim/effects.h"
#include "text/alpha_text.h"
#include "text/text_layout.h"
#include "ui/dungeon_layout.h"
#include "ui/effects_draw.h"
#include "ui/map_layer.h"
#include "ui/status_bar.h"
#include "ui/ticker_draw.h"

namespace {

constexpr int kExitSignCell = 9;
constexpr int kDigCursorCell = 13, kRaiseCursorCell = 15;
constexpr int kLaneTileCell = 24, kGateCell = 25, kFillMarkerCell = 27;
constexpr int kFramesPerKind = 36;
constexpr Rect kApproachLane = {559, 37, 186, 20};
constexpr int kLaneTilePitch = 6;
// The per-floor limits printed on the build buttons: monsters, boxes, traps.
constexpr int kButtonLimits[3] = {6, 7, 3};

// The same cell index is used in the scene and again over the map view.
int ScreenLayerCell() { return InBattleMode() ? 1 : 0; }

// Gives the index of the highest set floor bit, or 0 when none is set; UnlockedFloors 0b101 gives
// 2.
int HighestUnlockedFloor() {
  int u = 0;
  for (int k = 0; k < kFloorCount; ++k)
    if (State().UnlockedFloors >> k & 1) u = k;
  return u;
}

// Copies row by row through each pitch, covering only the overlap of both sizes. Does nothing when
// both share pixels or the source has none.
void CopyPicture(const Surface& from, const Surface& to) {
  if (from.pixels == to.pixels || !from.pixels) return;
  const int rows = std::min(from.height, to.height);
  const size_t bytes = static_cast<size_t>(std::min(from.width, to.width)) * sizeof(Pixel);
  for (int y = 0; y < rows; ++y)
    std::memcpy(reinterpret_cast<uint8_t*>(to.pixels) + static_cast<size_t>(y) * to.pitchBytes,
                reinterpret_cast<const uint8_t*>(from.pixels) + static_cast<size_t>(y) * from.pitchBytes, bytes);
}

// Dashes crawling toward the gate as the simulation runs, the flags of the
// parties waiting outside, and the gate.
void DrawApproachLane(const Surface& dst) {
  // A surface over dst's pixels with the lane as its area, so tiles are clipped to the lane.
  const Surface lane = {dst.pixels, kApproachLane.x, kApproachLane.y, kApproachLane.width, kApproachLane.height,
                        dst.pitchBytes};
  // Tiles are spaced 6 px and shifted by SimTick % 6, so the dashes crawl one pixel per tick; the
  // loop draws 31 tiles.
  const int shift = static_cast<int>(Run().SimTick % kLaneTilePitch);
  for (int j = 0; kLaneTilePitch * j < kApproachLane.width; ++j)
    DrawCell(MainSheet, dst, lane, kApproachLane.x - 1 + shift + kLaneTilePitch * j, 53, kLaneTileCell);
  for (int k = 0; k < kPartySlots; ++k) {
    const int id = PartyGroup(k);
    if (id == 0) continue;
    const Group& g = GroupById(id);
    // Only parties with members that are waiting outside get a flag, at x = 538 + entryTimer.
    if (GroupCount(g) == 0 || !(g.state & GroupWaitingOutside)) continue;
    DrawPartyFlag(dst, dst, 538 + g.entryTimer, 37, k, false);
  }
  DrawCell(MainSheet, dst, dst, 736, 45, kGateCell);
}

// The cursor of the chosen build tool, clipped to the map view.
void DrawToolCursor(const Surface& dst) {
  const GameState& s = State();
  const int tool = s.BuildTool;
  const Surface view = MapViewOn(dst);
  // The terrain cursor follows the pointer unsnapped and is clipped only by the map view.
  if (tool == CommandTerrain) {
    const int cell = Run().TerrainDirection > 0 ? kRaiseCursorCell : kDigCursorCell;
    DrawCell(MainSheet, dst, view, Input.mouseX - 32, Input.mouseY - 40, cell);
    return;
  }
  if (tool < CommandMonster || tool > CommandStairs) return;
  if (!PointInRect(Input.mouseX, Input.mouseY, kMapViewRect)) return;
  // The cell a click would act on; the monster tool aims at the pointer itself.
  const int shift = tool == CommandMonster ? 0 : 20;
  // The cell is clamped to columns 2..35 and rows 2..23, so the cursor never marks the outer
  // cells.
  const int col = std::clamp((Input.mouseX + MapScrollX - kMapViewRect.x) / kCellSize, 2, 35);
  const int row = std::clamp((Input.mouseY + MapScrollY - kMapViewRect.y - shift) / kCellSize, 2, 23);
  const int x = kMapViewRect.x + kCellSize * col - MapScrollX;
  // The cell's screen y is raised by the floor's lift at the cell's point (+8, +8).
  const int y = kMapViewRect.y + kCellSize * row - MapScrollY - ShownFloorLift(kCellSize * col + 8, kCellSize * row + 8);
  if (tool == CommandMonster) {
    const Unit& u = UnitById(Run().PlacingUnit % kUnitSlots);
    if (u.kind == 0) return;
    // Each kind has 36 frames in the sheet, stepped every two AnimTicks; a kind of 0 draws
    // nothing.
    DrawCell(UnitSheet, dst, view, x - 24, y - 40, kFramesPerKind * (u.kind - 1) + static_cast<int>((AnimTicks / 2) % 36));
  } else {
    // Box, trap and stairs use cells 11, 12 and 14; terrain returned above.
    DrawCell(MainSheet, dst, view, x - 23, y - 32, tool + 4);
  }
}

// Darkens the button of every command whose DisabledCommands bit is set.
void ShadeDisabledCommands(const Surface& dst) {
  for (int i = 0; i < kDungeonCommandCount; ++i) {
    if (!(DisabledCommands >> i & 1)) continue;
    const Rect& r = kDungeonCommandRects[i];
    RemapRect(dst, dst, r.x, r.y, r.width, r.height, DarkenTable(3));
  }
}

}  // namespace

void RefreshBackground() {
  const Surface& scene = SceneBuffer;
  // Without a scene buffer nothing is drawn.
  if (!scene.pixels) return;
  const Surface view = MapViewOn(scene);
  DrawTerrain(scene, view, kMapViewRect.x - MapScrollX, kMapViewRect.y - MapScrollY, HeightShading,
              TerrainPalettes(), kTerrainDepthScale);
  DrawVhaCell(MainCells, scene, scene, ScreenLayerCell());
  // In battle mode the scene stops after the terrain and the VHA cell.
  if (InBattleMode()) return;

  const GameState& s = State();
  if (s.ShownFloor == 0) DrawCell(MainSheet, scene, scene, 436, 19, kExitSignCell);
  if (Run().TerrainDirection == 1) {
    const Rect& b = kDungeonCommandRects[CommandTerrain];
    DrawCell(MainSheet, scene, scene, b.x + 1, b.y + 1, kFillMarkerCell);
  }
  // The monster, box and trap buttons get a slash and their per-floor limit.
  for (int i = 0; i < 3; ++i) {
    const Rect& b = kDungeonCommandRects[CommandMonster + i];
    DrawAlphaText(scene, scene, b.x + 82, b.y + 18, "/", 4, kAlignLeft, 0);
    DrawNumber(scene, scene, b.x + 94, b.y + 21, kButtonLimits[i], 7, kAlignLeft, 0, 0, 1.0f);
  }
  // Every floor above the highest unlocked one is darkened, even if a lower floor is still locked.
  for (int k = HighestUnlockedFloor() + 1; k < kFloorCount; ++k) {
    const Rect b = FloorButtonRect(k);
    RemapRect(scene, scene, b.x, b.y, b.width, b.height, DarkenTable(3));
  }
}

void DrawDungeonScreen(const Surface& dst, bool refresh, bool noEffects) {
  if (refresh) RefreshBackground();
  CopyPicture(SceneBuffer, dst);
  const bool battle = InBattleMode();
  if (!battle) DrawApproachLane(dst);
  DrawMapLayer(dst);
  if (!battle) {
    // Post markers show while the monster or trap tool is chosen, or while the game speed is 0.
    if (State().BuildTool == CommandMonster || State().BuildTool == CommandTrap || Run().GameSpeed == 0)
      DrawPostMarkers(dst);
    DrawToolCursor(dst);
  }
  // Drawn over the map layer and cursor, clipped to the map view, so those stay beneath it.
  DrawVhaCell(MainCells, dst, MapViewOn(dst), ScreenLayerCell());
  DrawStatusBar(dst);
  if (!battle) ShadeDisabledCommands(dst);
  if (!noEffects) DrawEffects(dst);
  // Holding Ctrl pauses the game, and the ticker's lines wait with it.
  TickerDraw(Ticker(), dst, dst, (InputHeld & kInputCtrl) ? 0 : 1);
}

// Draws without a scene refresh, darkens by k, then softens the whole screen.
void DrawDimmedDungeon(const Surface& dst, int k) {
  DrawDungeonScreen(dst, false, false);
  DarkenSurface(dst, k);
  SoftenRect(dst, 0, 0, kScreenWidth, kScreenHeight);
}
