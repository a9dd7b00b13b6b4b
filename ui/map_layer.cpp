/*
 * Draws what stands on the shown floor over its terrain, clipped to the map view. DrawMapLayer
 * first walks the visible rows for non-floor cells and draws each object: unfinished installations
 * are dimmed with a build gauge, traps get their radius ring, and treasure boxes show their item
 * names while build tool 7 is selected. It then gathers the occupants of the visible cells, sorts
 * them by map y and id, and draws each unit in that order so lower units cover higher ones. Every
 * position goes from map pixels through the scroll offsets and ShownFloorLift, which raises it by
 * the heightmap.
 */
#include "ui/map_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dungeon/content_names.h"
#include "dungeon/content_tables.h"
#include "dungeon/game_state.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "render/primitives.h"
#include "render/renderer.h"
#include "resources/resource_loading.h"
#include "shell/frame_clock.h"
#include "shell/input.h"
#include "text/alpha_text.h"
#include "text/font.h"
#include "text/text_layout.h"
#include "ui/dungeon_layout.h"
#include "ui/panels.h"

namespace {

constexpr int kObjectCellBase = 33;  // main.v12 cell of an object = cell kind + 33
constexpr int kPartyFlagCell = 45;
constexpr int kRankBadgeCell = 76;
constexpr int kPostFlagCell = 79;
constexpr int kBurningCell = 312;  // effect.v12, 12 frames
// Each unit kind owns 36 consecutive figure cells; DrawMapUnit starts kind k at 36 * (k - 1), and
// HeadingFrame picks the cell within that block.
constexpr int kFramesPerKind = 36;
// Sized for both occupant slots of every cell of a floor, the most CollectMapUnits can gather.
constexpr int kMaxListedUnits = 2 * kCellsPerFloor;
constexpr int kNameMargin = 14;  // box names keep this far inside the view
constexpr int kNameLineBytes = 128;

constexpr Pixel kBuildGaugeFill = 0x5BE2, kBuildGaugeBack = 0x0820, kBuildGaugeFrame = 0x316A;
constexpr Pixel kHpFill = 0x4BC3, kHpBack = 0x0821, kHpFrame = 0x0422;
constexpr Pixel kTrapRingColour = 0x7D08;

// Map pixel to screen pixel: the view's origin plus the map coordinate minus the scroll, so with
// MapScrollX 100 a map x of 160 lands 60 pixels right of the view's left edge.
int ScreenX(int mx) { return kMapViewRect.x + mx - MapScrollX; }
int ScreenY(int my) { return kMapViewRect.y + my - MapScrollY; }

// The first visible column and the row three above the first visible one
// (objects and figures stand up to three cells tall).
int FirstColumn() { return std::max(MapScrollX >> 4, 0); }
// The scroll shifted right by 4 gives a 16-pixel cell index. The row can be negative, so callers
// clamp it to 0; FirstColumn clamps itself.
int RowAbove() { return (MapScrollY >> 4) - 3; }

bool CtrlHeld() { return (InputHeld & kInputCtrl) != 0; }

// Each line of a box's item name centred on centreX but kept inside the view.
void DrawBoxName(const Surface& dst, const Surface& view, int centreX, int y, const char* name) {
  TextFont& font = TextFonts[0];
  char line[kNameLineBytes];
  for (const char* p = name; *p;) {
    const char* end = std::strchr(p, '\n');
    // Each line is cut to 127 bytes so that it and its terminator fit in line.
    const size_t n = std::min<size_t>(end ? end - p : std::strlen(p), sizeof line - 1);
    std::memcpy(line, p, n);
    line[n] = 0;
    const int width = MeasureLine(font, line);
    // Keeps the line at least kNameMargin pixels inside both view edges; for example, centreX 20,
    // a 60-pixel line and view.x 0 give 20 - 30 = -10, which is raised to 14.
    const int left = std::clamp(centreX - width / 2, view.x + kNameMargin, view.x + view.width - kNameMargin - width);
    // A dark shadow keeps the name readable over the box and the floor.
    DrawTextShadowed(dst, left, y, -1, line, kAlignLeft, 0, 0);
    // Lines of a multi-line name stack downward by the font's line height.
    y += font.lineHeight;
    if (!end) break;
    p = end + 1;
  }
  ResetTextColour(font);  // a name's colour markup ends with it
}

void DrawObject(const Surface& dst, const Surface& view, const Cell& cell, int x, int y) {
  const int image = cell.kind + kObjectCellBase;
  const bool installed = cell.kind >= CellTreasureBox;
  // Only cells of kind CellTreasureBox and above carry an installation index; other cells read
  // installation 0, so inst is always a valid reference.
  const Installation& inst = State().Installations[installed ? cell.installation : 0];
  // An unfinished installation is drawn darkened by modulation, and it gets a build gauge unless
  // its type is InstallationFree.
  if (installed && inst.progress < kBuildFinished) {
    DrawCellModulate(MainSheet, dst, view, x, y, image, 70, 70, 70);
    if (inst.type != InstallationFree)
      DrawGauge(dst, view, {x + 16, y + 48, 32, 2}, inst.progress, kBuildFinished, kBuildGaugeFill,
                kBuildGaugeBack, kBuildGaugeFrame);
  } else if (cell.kind >= CellTrapFirst && cell.kind <= CellTrapLast) {
    DrawTrapArea(dst, inst, x + 31, y + 40);
    // An active trap bobs: its picture moves up and down with Phase16 around two pixels below its
    // resting place.
    DrawCell(MainSheet, dst, view, x, inst.activeTimer ? y + 2 - Phase16 / 2 : y, image);
  } else {
    DrawCell(MainSheet, dst, view, x, y, image);
  }
  if (cell.kind == CellTreasureBox && State().BuildTool == 7 && installed)
    DrawBoxName(dst, view, x + 32, y + 24, ItemName(inst.content));
}

void DrawObjects(const Surface& dst, const Surface& view) {
  const int floor = State().ShownFloor;
  const int r0 = RowAbove();
  // Object rows run from three above the first visible row to 26 rows on, clamped to the grid;
  // columns run to the grid's right end, and the view clips anything past it.
  for (int r = std::max(r0, 0); r <= std::min(r0 + 26, kGridHeight - 1); ++r) {
    for (int col = FirstColumn(); col < kGridWidth; ++col) {
      const Cell& cell = CellAt(floor, col, r);
      if (cell.kind == CellFloor) continue;
      const int x = ScreenX(kCellSize * col) - 23;
      // The lift is sampled at a point inside the cell (8 across, 12 down), so the object rises
      // with the terrain it stands on.
      const int y = ScreenY(kCellSize * r) - 32 - ShownFloorLift(kCellSize * col + 8, kCellSize * r + 12);
      DrawObject(dst, view, cell, x, y);
    }
  }
}

// "Lv" and the level, shown while building (or with Ctrl); heroes and
// monsters take turns so that neighbours' tags do not cover each other.
void DrawLevelTag(const Surface& dst, const Surface& view, const Unit& u, int sx, int v) {
  const bool ctrl = CtrlHeld();
  // With the game running (speed not 0), the tag appears only while Ctrl is held.
  if (Run().GameSpeed != 0 && !ctrl) return;
  // AnimTicks / 3 % 10 splits a 30-tick cycle. At ticks 0 to 14 the value is 0 to 4 and only
  // heroes pass; at ticks 15 to 29 only monsters pass. Holding Ctrl shows both at once.
  if (!ctrl && (((AnimTicks / 3) % 10) < 5) != IsHero(u)) return;
  // The level number is placed right after the end that DrawAlphaText returns for "Lv".
  const int end = DrawAlphaText(dst, view, sx - 10, v + 34, "Lv", 2, kAlignLeft, 0);
  DrawNumber(dst, view, end - 1, v + 28, u.level, 0, kAlignLeft, 0, 0, 1.0f);
}

}  // namespace

Surface MapViewOn(const Surface& dst) {
  return {dst.pixels, kMapViewRect.x, kMapViewRect.y, kMapViewRect.width, kMapViewRect.height, dst.pitchBytes};
}

void DrawPartyFlag(const Surface& dst, const Surface& clip, int x, int y, int slot, bool pulse) {
  if (pulse)
    DrawCellAlpha(MainSheet, dst, clip, x, y, kPartyFlagCell + slot, PulseB + 0.4f);
  else
    DrawCell(MainSheet, dst, clip, x, y, kPartyFlagCell + slot);
}

int ShownFloorLift(int mx, int my) {
  const Heightmap& hm = Terrain();
  // Without a heightmap, or for points outside it, there is no lift.
  if (!hm.samples || mx < 0 || my < 0 || mx >= hm.width || my >= hm.height) return 0;
  const int h = hm.samples[my * hm.width + mx];
  // In battle mode, heights of 0 and above lift by a sixth (30 gives 5) and negative ones give -1.
  // Outside battle, only negative heights count: -12 gives -2, which moves the picture two pixels
  // down.
  if (InBattleMode()) return h >= 0 ? h / 6 : -1;
  return h < 0 ? h / 6 : 0;
}

int HeadingFrame(float heading) {
  constexpr float kTurn = 6.2831855f;
  // The heading is reversed and shifted, then wrapped up into [0, 2π) by whole turns.
  float h = 3.2288592f - heading;
  while (h < 0) h += kTurn;
  // Milliradians modulo 6283, divided into steps of 174, give frames 0 to 36. Heading 0 gives h =
  // 3.2288592, so m = 3228 and the frame is 18. Step 36 can only come from the last few
  // milliradians, and it folds back to 0 so the result stays within the kind's 36 cells.
  const int m = static_cast<int>(h * 1000) % 6283;
  const int f = m / 174;
  return f == kFramesPerKind ? 0 : f;
}

int CollectMapUnits(uint16_t* ids, int capacity) {
  struct Entry {
    int key;
    uint16_t id;
  };
  Entry list[kMaxListedUnits];
  int n = 0;
  const int floor = State().ShownFloor;
  const int r0 = RowAbove();
  // Unit rows reach three rows further than object rows (29 against 26).
  for (int r = std::max(r0, 0); r <= std::min(r0 + 29, kGridHeight - 1); ++r) {
    for (int col = FirstColumn(); col < kGridWidth; ++col) {
      const Cell& cell = CellAt(floor, col, r);
      // Cells whose occupant count bits are zero are skipped without reading their slots.
      if ((cell.bits & kCellCountMask) == 0) continue;
      for (uint16_t id : {cell.occupantA, cell.occupantB})
        if (id != 0 && id < kUnitSlots) list[n++] = {static_cast<int>(UnitById(id).y), id};
    }
  }
  // Ties by id, so that a picture does not depend on the sort's whims.
  std::sort(list, list + n, [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.id < b.id; });
  // Capacity is applied after the sort, so a short buffer keeps the topmost units.
  n = std::min(n, capacity);
  for (int i = 0; i < n; ++i) ids[i] = list[i].id;
  return n;
}

void DrawMapLayer(const Surface& dst) {
  const Surface view = MapViewOn(dst);
  // Objects are drawn before units so that figures stand over the boxes and traps in their cells.
  ShadowTable = DarkenTable(4);
  DrawObjects(dst, view);
  uint16_t ids[kMaxListedUnits];
  const int n = CollectMapUnits(ids, kMaxListedUnits);
  for (int i = 0; i < n; ++i) DrawMapUnit(dst, UnitById(ids[i]));
}

void DrawMapUnit(const Surface& dst, const Unit& u) {
  // Kind 0 has no figure block, since kind 1 starts at cell 0, so such a unit draws nothing.
  if (u.kind == 0) return;
  const Surface view = MapViewOn(dst);
  // For example, kind 3 facing heading frame 5 uses figure 36 * 2 + 5 = 77.
  const int figure = kFramesPerKind * (u.kind - 1) + HeadingFrame(u.heading);
  int sx = ScreenX(static_cast<int>(u.x)), sy = ScreenY(static_cast<int>(u.y));
  if (u.stagger) {
    // A staggered unit is pushed stagger pixels along its facing; the low three bits of facing
    // select the direction.
    sx += u.stagger * DirX[u.facing & 7];
    sy += u.stagger * DirY[u.facing & 7];
  }
  const int u0 = sx - 32;
  const int v = sy - ShownFloorLift(static_cast<int>(u.x), static_cast<int>(u.y)) - 48;

  // A dead unit (hp 0 or below) is drawn only as a squeezed figure, centred by its cell's size,
  // and only when the cell lookup succeeds. It gets no shadow, bar or badges.
  if (u.hp <= 0) {
    V12Cell c{};
    if (GetV12Cell(UnitSheet, figure, c) == 0)
      DrawCellSqueezed(UnitSheet, dst, view, u0 + (c.width - 8) / 2, v + (c.height - 49) / 2, figure);
    return;
  }

  // The id offsets the phase so neighbours do not bob in step. The fold turns 0..15 into 0..7..0,
  // and dividing by 3 gives a lift of 0 to 2 pixels.
  int bob = (u.id + FrameCounter) % 16;
  if (bob > 7) bob = 15 - bob;
  const int top = v + bob / 3;

  if (InBattleMode()) DrawShadowEllipse(dst, sx, v + 45);
  // The darkened silhouette is drawn one pixel right of and below the figure, so it shows as a
  // shadow.
  RemapCellShape(UnitSheet, dst, view, sx - 31, top + 1, figure, DarkenTable(3));
  DrawCell(UnitSheet, dst, view, u0, top, figure);
  // Tints go over the figure: blue while frozen, red while staggered.
  if (u.flags & StateFrozen) RemapCellShape(UnitSheet, dst, view, u0, top, figure, BlueTintTable);
  if (u.stagger) RemapCellShape(UnitSheet, dst, view, u0, top, figure, RedTintTable);

  // The HP bar appears only while hp differs from maxHp.
  if (u.hp != u.maxHp)
    DrawGauge(dst, view, {sx - 9, v + 45, 18, 2}, u.hp, u.maxHp, kHpFill, kHpBack, kHpFrame);
  if (u.flags & kCastAnimMask) DrawCellModulate(UnitSheet, dst, view, u0, top, figure, 10, 10, 10);
  // The burning effect cycles through its 12 frames with stateTimer.
  if (u.flags & StateBurning) DrawCellAdd(EffectSheet, dst, view, sx - 64, top - 38, kBurningCell + u.stateTimer % 12);
  if (u.flags & StateLevelGlow) {
    // The "Level" label and the number move vertically with stateTimer.
    const int end = DrawWord(dst, view, sx - 28, v + u.stateTimer + 6, 510, "Level", 5, kAlignLeft, 0);
    DrawNumber(dst, view, end + 2, v + u.stateTimer, u.level, 12, kAlignLeft, 0, 0, 1.0f);
  }
  DrawLevelTag(dst, view, u, sx, v);

  if (IsHero(u)) {
    // Only the hero in slot 0 of its group carries the flag, which pulses while the group has
    // GroupHeadingHome set.
    if (u.group != 0 && GroupSlotOf(u) == 0) {
      const Group& g = GroupById(u.group);
      DrawPartyFlag(dst, view, sx - 10, v, GroupSlotInParent(g), (g.info & GroupHeadingHome) != 0);
    }
  } else if (const uint32_t mark = RankMarkOf(u)) {
    DrawCell(MainSheet, dst, view, sx - 9, top - 4, kRankBadgeCell + static_cast<int>(mark));
  }
}

void DrawTrapArea(const Surface& dst, const Installation& trap, int cx, int cy) {
  const Surface view = MapViewOn(dst);
  // The modulo operations keep both table indices in range whatever the trap's content holds.
  const int radius = TrapRadii[TrapDefs[trap.content % kTrapDefCount].radiusIndex % 5];
  if (trap.activeTimer == 0) {
    DrawEllipse(dst, view, cx, cy, radius, radius, kTrapRingColour, 0.35f);
    return;
  }
  // Three rings running outward from the centre, fading as they grow.
  for (int k = 0; k < 3; ++k) {
    // The three rings are 8 frames apart in a 24-frame cycle. With FrameCounter 5, t is 5, 13 and
    // 21, so the radii are 6/24, 14/24 and 22/24 of the full radius. Alpha falls from 0.7 at t 0
    // to 0.125 at t 23.
    const int t = static_cast<int>((FrameCounter + 8 * k) % 24);
    const int r = radius * (t + 1) / 24;
    DrawEllipse(dst, view, cx, cy, r, r, kTrapRingColour, 0.7f - 0.025f * t);
  }
}

void DrawPostMarkers(const Surface& dst) {
  const GameState& s = State();
  const int floor = s.ShownFloor;
  // The posted count for the floor bounds the scan: the loop stops once that many flags are drawn,
  // and a count of 0 draws nothing.
  int left = s.FloorCounters[floor][CountPosted];
  if (left == 0) return;
  const Surface view = MapViewOn(dst);
  const uint32_t high = std::min<uint32_t>(s.UnitHighWater, kUnitSlots);
  for (uint32_t id = 1; id < high && left > 0; ++id) {
    const Unit& u = s.UnitTable[id];
    // Heroes, units in a group, units without a post and posts on other floors are skipped.
    if (u.id == 0 || IsHero(u) || u.group != 0 || u.post == 0 || (u.post >> 12) != floor) continue;
    // A post packs the floor above bit 12, y in bits 6 to 11 and x in the low 6 bits; 0x2000 | 5
    // << 6 | 9 means floor 2, cell (9, 5).
    const int px = u.post & 63, py = (u.post >> 6) & 63;
    DrawCell(MainSheet, dst, view, ScreenX(kCellSize * px) + 1, ScreenY(kCellSize * py) + 6, kPostFlagCell);
    --left;
  }
}
