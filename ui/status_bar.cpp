/*
 * Draws the status read-outs over dst from State() and Run(), writing no game state. DrawStatusBar
 * always draws the counters and speed. In battle mode it then draws only the four battle numbers.
 * Otherwise it draws the party rows, then the floor list, then the shown floor's frame over its
 * button, then the build buttons. Gauges and figure rows scale to the data, and each floor
 * button's figures are clipped to that button.
 */
#include "ui/status_bar.h"

#include <algorithm>

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "render/primitives.h"
#include "resources/resource_loading.h"
#include "shell/frame_clock.h"
#include "text/alpha_text.h"
#include "text/text_layout.h"
#include "ui/dungeon_layout.h"
#include "ui/map_layer.h"
#include "ui/panels.h"

namespace {

constexpr int kPauseCell = 6, kPipOffCell = 7, kPipOnCell = 8;
constexpr int kSatisfactionGaugeCell = 28, kExploitsGaugeCell = 29;
constexpr int kShownFloorFrameCell = 30, kToolPointerCell = 31, kToolFrameCell = 32, kTerrainFrameCell = 33;
constexpr int kRankBadgeCell = 76;
constexpr int kTrainingBadgeCell = 82, kLevelCapBadgeCell = 87;
// A figure's cell is this base plus the unit's kind.
constexpr int kSmallFigureBase = 88;  // + kind
constexpr Pixel kHpFill = 0x4BC3, kHpBack = 0x0821, kHpFrame = 0x0422;

constexpr int kCounterStyle = 5;   // Renown and treasure worth, 9 px digits
constexpr int kResourceStyle = 14;  // Funds, Essence, battle numbers, 12 px digits
constexpr int kSmallStyle = 7;      // counts on buttons and lists, 10 px digits

void DrawSmallFigure(const Surface& dst, const Surface& clip, int x, int y, const Unit& u, int barX, int barY,
                     int barWidth) {
  DrawCell(MainSheet, dst, clip, x, y, kSmallFigureBase + u.kind);
  // The hp bar is 2 pixels tall and drawn at the caller's position and width.
  DrawGauge(dst, clip, {barX, barY, barWidth, 2}, u.hp, u.maxHp, kHpFill, kHpBack, kHpFrame);
}

// A gauge cell shown up to value / full of its width (at least a pixel for
// any value above 0).
void DrawGaugeCell(const Surface& dst, int cell, int x, int y, int value, int full) {
  V12Cell c{};
  // Nothing is drawn for a value or full of 0 or less, or when the cell cannot be read.
  if (value <= 0 || full <= 0 || GetV12Cell(MainSheet, cell, c) != 0) return;
  // The product is taken in 64 bits, capped at the cell's width, and raised to at least 1. With a
  // width of 60 and full at 1000, value 250 gives 15 pixels, value 1 gives 1, and value 1500 gives
  // 60.
  const int width = std::max(1, static_cast<int>(std::min<int64_t>(int64_t{c.width} * value / full, c.width)));
  // The clip keeps only the leftmost width pixels of the cell.
  const Surface clip = {dst.pixels, x, y, width, c.height, dst.pitchBytes};
  DrawCell(MainSheet, dst, clip, x, y, cell);
}

void DrawCounters(const Surface& dst) {
  const GameState& s = State();
  DrawNumber(dst, dst, 149, 11, s.Renown, kCounterStyle, kAlignRight, 0, 0, 1.0f);
  DrawNumber(dst, dst, 149, 36, s.TreasureWorth, kCounterStyle, kAlignRight, 0, 0, 1.0f);
  DrawNumber(dst, dst, 245, 20, s.Funds, kResourceStyle, kAlignCentre, 0, 0, 1.0f);
  DrawNumber(dst, dst, 367, 20, s.Essence, kResourceStyle, kAlignCentre, 0, 0, 1.0f);
}

void DrawSpeed(const Surface& dst) {
  const RunState& run = Run();
  if (run.GameSpeed == 0) {
    if (!PauseVisible(FrameCounter)) return;
    DrawCell(MainSheet, dst, dst, 617, 14, kPauseCell);
    DrawWord(dst, 640, 23, 440, "Pause", 4, kAlignLeft, 0);
    return;
  }
  // One pip is drawn per speed step, 20 pixels apart, lit while i < GameSpeed; SpeedSteps 4 with
  // GameSpeed 2 lights the pips at 617 and 637.
  for (int i = 0; i < run.SpeedSteps; ++i)
    DrawCell(MainSheet, dst, dst, 617 + 20 * i, 15, i < run.GameSpeed ? kPipOnCell : kPipOffCell);
}

void DrawBattleNumbers(const Surface& dst) {
  const RunState& run = Run();
  const int values[4] = {run.HeroArmyForce, run.MonsterArmyForce, run.BattleStage,
                         static_cast<int>(State().Stats[StatBestStage])};
  // The four numbers stand 93 pixels apart, starting at y 117.
  for (int i = 0; i < 4; ++i) DrawNumber(dst, dst, 861, 117 + 93 * i, values[i], kResourceStyle, kAlignCentre, 0, 0, 1.0f);
}

// The build buttons: garrison size, boxes and traps of the shown floor, the
// monster button's badges and the chosen tool's frame with its pointer.
void DrawButtons(const Surface& dst) {
  const GameState& s = State();
  const int floor = s.ShownFloor;
  const Group& garrison = GroupById(GarrisonGroup(floor));
  // A floor with no garrison group shows a garrison count of 0; each count is right-aligned 87
  // pixels into its button.
  const int counts[3] = {GarrisonGroup(floor) ? GroupCount(garrison) : 0, s.FloorCounters[floor][CountBoxes],
                         s.FloorCounters[floor][CountTraps]};
  for (int i = 0; i < 3; ++i) {
    const Rect& b = kDungeonCommandRects[CommandMonster + i];
    DrawNumber(dst, dst, b.x + 87, b.y + 7, counts[i], kSmallStyle, kAlignRight, 0, 0, 1.0f);
  }

  const Rect& monster = kDungeonCommandRects[CommandMonster];
  // The training badge takes 8 pixels, so the level-cap badge sits beside it, or takes the first
  // place when it is alone.
  int badgeX = monster.x - 3;
  if (s.ProgressFlags & ProgressCanTrain) {
    DrawCell(MainSheet, dst, dst, badgeX, monster.y - 3, kTrainingBadgeCell);
    badgeX += 8;
  }
  if (s.ProgressFlags & ProgressLevelCap) DrawCell(MainSheet, dst, dst, badgeX, monster.y - 3, kLevelCapBadgeCell);

  const int tool = s.BuildTool;
  // The frame is drawn only for tools from CommandMonster to CommandStairs; the terrain tool gets
  // its own frame cell.
  if (tool >= CommandMonster && tool <= CommandStairs) {
    const Rect& b = ToolButtonRect(tool);
    DrawCell(MainSheet, dst, dst, b.x - 2, b.y - 2, tool == CommandTerrain ? kTerrainFrameCell : kToolFrameCell);
    // The pointer's offset follows Phase32 / 2, so it moves as the phase advances.
    DrawCell(MainSheet, dst, dst, b.x - Phase32 / 2 - 8, b.y - Phase32 / 2 - 8, kToolPointerCell);
  }
}

}  // namespace

void DrawPartyList(const Surface& dst) {
  // Party rows are 66 pixels apart, starting at y 98. Unused slots and empty groups are skipped,
  // and the member count is capped at kGroupMembers.
  for (int k = 0; k < kPartySlots; ++k) {
    const int id = PartyGroup(k);
    if (id == 0) continue;
    const Group& g = GroupById(id);
    const int members = std::min(GroupCount(g), kGroupMembers);
    if (members == 0) continue;
    const int y = 98 + 66 * k;
    const bool waiting = (g.state & GroupWaitingOutside) != 0;
    DrawPartyFlag(dst, dst, 819, y - 26, k, !waiting && g.targetX == 0);
    DrawNumber(dst, dst, 874, y - 24, g.meanLevel, kSmallStyle, kAlignLeft, 0, 0, 1.0f);
    // The floor shown is the first member's floor, counted from 1; member ids are reduced modulo
    // kUnitSlots before lookup.
    DrawNumber(dst, dst, 922, y - 24, UnitById(g.members[0] % kUnitSlots).floor + 1, kSmallStyle, kAlignLeft, 0, 0,
               1.0f);
    // Both gauges measure against 1000 per member; 3 members with a sum of 1500 fill half the
    // cell.
    DrawGaugeCell(dst, kSatisfactionGaugeCell, 897, y, g.sumSatisfaction, 1000 * members);
    DrawGaugeCell(dst, kExploitsGaugeCell, 897, y + 22, g.sumExploits, 1000 * members);
    for (int i = 0; i < members; ++i) {
      const Unit& u = UnitById(g.members[i] % kUnitSlots);
      if (u.id == 0) continue;
      const int fx = 777 + 23 * (i % 4), fy = y - 6 + 19 * (i / 4);
      DrawSmallFigure(dst, dst, fx, fy, u, fx, fy + 16, 16);
    }
  }
}

void DrawFloorList(const Surface& dst) {
  const GameState& s = State();
  // Counts are drawn for floors 0, 1 and onward until the first locked bit, even if a higher bit
  // is set.
  for (int k = 0; k < kFloorCount && (s.UnlockedFloors >> k & 1); ++k)
    DrawNumber(dst, dst, 53, 111 + 66 * k, s.FloorCounters[k][CountPosted], kSmallStyle, kAlignCentre, 0, 0, 1.0f);

  // Figures stay on their floor's button: a crowded floor does not spill over the map.
  int drawn[kFloorCount][2] = {};
  // The scan stops at the high-water mark or at the slot count, whichever is lower.
  const uint32_t high = std::min<uint32_t>(s.UnitHighWater, kUnitSlots);
  for (uint32_t id = 1; id < high; ++id) {
    const Unit& u = s.UnitTable[id];
    // Empty slots, units with an out-of-range floor and units outside are skipped.
    if (u.id == 0 || u.floor >= kFloorCount || IsOutside(u)) continue;
    const bool hero = IsHero(u);
    const Rect button = FloorButtonRect(u.floor);
    const Surface clip = {dst.pixels, button.x, button.y, button.width, button.height, dst.pitchBytes};
    // drawn counts figures per floor and side, so each adds 13 pixels to x. Heroes sit at y 77 and
    // monsters at y 107 within the floor's 66-pixel band; the third monster on floor 1, for
    // example, lands at (94, 173).
    const int x = 68 + 13 * drawn[u.floor][hero]++;
    const int y = 66 * u.floor + (hero ? 77 : 107);
    // Only monsters get the darkened copy, one pixel down and right, beneath the figure.
    if (!hero) RemapCellShape(MainSheet, dst, clip, x + 1, y + 1, kSmallFigureBase + u.kind, DarkenTable(4));
    DrawSmallFigure(dst, clip, x, y, u, x + 4, y + 19, 8);
    // Only monsters with a nonzero mark get a badge, whose cell is kRankBadgeCell + mark.
    if (const uint32_t mark = hero ? 0 : RankMarkOf(u))
      DrawCell(MainSheet, dst, clip, x, y - 5, kRankBadgeCell + static_cast<int>(mark));
  }
}

void DrawStatusBar(const Surface& dst) {
  DrawCounters(dst);
  DrawSpeed(dst);
  if (InBattleMode()) {
    DrawBattleNumbers(dst);
    return;
  }
  DrawPartyList(dst);
  DrawFloorList(dst);
  // The shown floor's frame comes after the floor list, so it is drawn over that button's figures.
  const Rect shown = FloorButtonRect(State().ShownFloor);
  DrawCell(MainSheet, dst, dst, shown.x - 2, shown.y - 2, kShownFloorFrameCell);
  DrawButtons(dst);
}
