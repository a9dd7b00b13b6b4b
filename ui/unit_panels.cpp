/*
 * Draws what the interface shows about one unit into a given surface: the roster card, the figure
 * with its badges and state word, the level box and HP bar, the stats rows, the bonus-and-skill
 * list, the description text and a full-screen detail view built from these. The drawing code
 * reads shared state in g_panels (highlight frames, pairing flag, roster count), which the showing
 * screen sets through Panels() before drawing. DrawUnitCard calls DrawHpBar and DrawLevelBox and,
 * when asked, DrawUnitFigure. DrawUnitDetail stacks the card, stats, skill panel and texts. Only
 * ShowMonsterDetail and WaitOverFrame wait for input: the frame is drawn and presented, then kept
 * as the picture to wait over.
 */
#include "ui/unit_panels.h"

#include <algorithm>

#include "dungeon/content_names.h"
#include "dungeon/content_tables.h"
#include "dungeon/game_state.h"
#include "dungeon/units.h"
#include "render/area.h"
#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "render/screen_filters.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/input.h"
#include "sim/growth.h"
#include "sim/renown.h"
#include "text/alpha_text.h"
#include "text/built_in_words.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "render/renderer.h"
#include "ui/panels.h"
#include "ui/picture_wait.h"
#include "ui/presentation.h"

namespace {
// Each kind owns 36 consecutive cells in the unit sheet, and frame 18 of them is the still pose;
// kind 3's still cell is 36 * 2 + 18 = 90.
constexpr int kFramesPerKind = 36, kStillFrame = 18;
constexpr int kCardOnMapCell = 55, kCardReserveCell = 56, kCardDownCell = 57;
constexpr int kEmptyFirstCell = 58, kEmptyLaterCell = 59;
constexpr int kMarkBadgeBase = 76, kPostFlagCell = 79, kTrainingBadgeCell = 82, kLevelCapBadgeCell = 87;
constexpr int kStatsCell = 53, kSkillTabCell = 54, kSkillBadgeBase = 132;
constexpr Pixel kBarRest = 0x0821;
// Extra maximum HP a monster's rank mark counts as bonus, indexed by mark % 3: mark 1 adds 40,
// mark 2 adds 20.
constexpr int kMarkHp[3] = {0, 40, 20};
// Used both to lift the tag above the card and to clamp it inside the surface.
constexpr int kNameLabelHeight = 23;
// The status panel's band at the top of the dungeon screen, which the cards' name tags leave clear.
constexpr int kStatusPanelBottom = 58;

PanelContext g_panels;

// Group 0 means no group; a grouped unit counts only while its group is not flagged as waiting
// outside.
bool OnMapAndActive(const Unit& u) {
  return u.group != 0 && !(GroupById(u.group).state & GroupWaitingOutside);
}
bool LevelCapped(const Unit& u) { return u.level >= LevelCap(u.kind); }
// The floor sits in bits 12 to 14 of post; post 0x3005 gives 3, shown as floor 4.
int PostFloor(const Unit& u) { return (u.post >> 12) & 7; }

// Right-aligned "+b" in front of pen when b is not 0; the pen moves left past it.
int SignedBefore(const Surface& s, int pen, int y, int b) {
  if (b == 0) return pen;
  return DrawNumber(s, s, pen, y, b, 3, kAlignRight, 1, 0, 1.0f) - 3;
}

// "current / base +bonus", right-aligned to r.
void DrawPoolRow(const Surface& s, int r, int y, int current, int total, int bonus) {
  // Drawn right to left: bonus, then base (total minus bonus), slash, current. hp 80 of maxHp 120
  // with bonus 40 reads "80 / 80 +40".
  int pen = SignedBefore(s, r, y, bonus);
  pen = DrawNumber(s, s, pen, y, total - bonus, 7, kAlignRight, 0, 0, 1.0f) - 2;
  pen = DrawAlphaText(s, s, pen, y + 3, "/", 1, kAlignRight, 0) - 2;
  DrawNumber(s, s, pen, y, current, 7, kAlignRight, 0, 0, 1.0f);
}

// "+bonus value", right-aligned to r.
void DrawValueRow(const Surface& s, int r, int y, int value, int bonus) {
  const int pen = DrawNumber(s, s, r, y, value, 7, kAlignRight, 0, 0, 1.0f) - 3;
  SignedBefore(s, pen, y, bonus);
}
}  // namespace

PanelContext& Panels() { return g_panels; }

int StillFigureCell(int kind) { return kFramesPerKind * (kind - 1) + kStillFrame; }
int WalkingFigureCell(const Unit& u) {
  // The frame advances once every two animation ticks, offset by id * 4 so units do not step in
  // unison, and wraps within the kind's 36 cells: ticks 10 and id 1 give (10 + 4) / 2 = frame 7.
  return kFramesPerKind * (u.kind - 1) + static_cast<int>(((AnimTicks + u.id * 4u) / 2) % kFramesPerKind);
}

void DrawBar(const Surface& s, int x, int y, int w, int h, int filled, Pixel fill, Pixel rest) {
  // Negative or overfull values still give a bar exactly w wide; a zero-width part is skipped.
  filled = std::clamp(filled, 0, w);
  if (filled > 0) FillRect(s, s, x, y, filled, h, fill);
  if (filled < w) FillRect(s, s, x + filled, y, w - filled, h, rest);
}

void DrawUnitCard(const Surface& s, int x, int y, int id, int n, bool withFigure) {
  DrawDropShadow(s, x, y, kCardWidth, kCardHeight, 4);
  // An id outside 1 to kUnitSlots - 1, or a slot whose unit id is 0, gets an empty card and
  // nothing more.
  if (id <= 0 || id >= kUnitSlots || UnitById(id).id == 0) {
    DrawCell(MainSheet, s, s, x, y, n == g_panels.rosterCount ? kEmptyFirstCell : kEmptyLaterCell);
    return;
  }
  const Unit& u = UnitById(id);
  if (IsOutside(u)) {
    DrawCell(MainSheet, s, s, x, y, u.hp < 1 ? kCardDownCell : kCardReserveCell);
    if (u.hp < 1) {
      // Only when State().Essence is non-zero is the tint blended over the name area of a down
      // card.
      if (State().Essence != 0) BlendRect(s, s, x + 56, y + 6, 58, 24, 200, 16, 8, 0.4f);
      DrawTextShadowed(s, x + 85, y + 9, -1, GameTextOr(432, "Dead"), kAlignCentre, 0, 0);
      // The bar grows as cooldown falls: 255 gives 0 pixels, 128 gives 127 * 54 / 255 = 26, 0
      // gives the full 54.
      DrawBar(s, x + 58, y + 25, 54, 2, (255 - u.cooldown) * 54 / 255, 0x1C5E, kBarRest);
      DrawFrameRectVisible(s, s, x + 57, y + 24, 56, 4, 0x314B);
    }
    // A posted reserve unit shows the flag at 0.7 alpha with its 1-based post floor over a
    // darkened patch.
    if (u.post) {
      DrawCellAlpha(MainSheet, s, s, x + 40, y + 10, kPostFlagCell, 0.7f);
      RemapRect(s, s, x + 51, y + 13, 12, 15, DarkenTable(3));
      DrawNumber(s, s, x + 52, y + 13, PostFloor(u) + 1, 1, kAlignLeft, 0, 0, 1.0f);
    }
  } else {
    DrawCell(MainSheet, s, s, x, y, kCardOnMapCell);
    DrawNumber(s, s, x + 87, y + 8, u.floor + 1, 12, kAlignCentre, 0, 0, 1.0f);
    if (u.post) DrawCell(MainSheet, s, s, x + 98, y + 9, kPostFlagCell);
  }
  DrawHpBar(s, x + 8, y + 54, u);
  DrawLevelBox(s, x, y, u);
  if (withFigure) DrawUnitFigure(s, u, x, y, true, false);
  int bx = x - 1;
  // Only skill bits 8 to 10 have badges (cells base + 0 to 2), laid along the top edge 15 pixels
  // apart for set bits only.
  for (int bit = 8; bit <= 10; ++bit) {
    if (!(u.skills & (1u << bit))) continue;
    DrawCell(MainSheet, s, s, bx, y - 1, kSkillBadgeBase + bit - 8);
    bx += 15;
  }
}

void DrawUnitFigure(const Surface& s, const Unit& u, int x, int y, bool hovered, bool blink) {
  // Walking frame unless hovered or grouped; a grouped figure not hovered bobs up by Phase16 / 2.
  int cell = WalkingFigureCell(u), top = y;
  if (hovered || u.group != 0) cell = StillFigureCell(u.kind);
  if (!hovered && u.group != 0) top -= Phase16 / 2;
  if (u.hp > 0) {
    DrawCell(UnitSheet, s, s, x - 4, top - 1, cell);
  } else {
    // A unit at 0 HP or less is drawn modulated, its first channel pulsing with Phase64 + 90 and
    // the third at half of it.
    const auto red = static_cast<uint16_t>(Phase64 + 90);
    DrawCellModulate(UnitSheet, s, s, x - 4, top - 1, cell, red, 128, static_cast<uint16_t>(red / 2));
  }
  if (const uint32_t mark = RankMarkOf(u)) DrawCell(MainSheet, s, s, x + 19, y - 5, kMarkBadgeBase + static_cast<int>(mark));
  int bx = x - 3;
  // The training badge takes the slot at x - 3, so a cap badge drawn after it moves to x + 5.
  if (blink && CanTrain(u)) {
    DrawCell(MainSheet, s, s, bx, y - 3, kTrainingBadgeCell);
    bx = x + 5;
  }
  if (u.flags & FlagLevelled) {
    DrawNewHighlight(s, x, y);
    if (LevelCapped(u)) DrawCell(MainSheet, s, s, bx, y - 3, kLevelCapBadgeCell);
  }
  // Only units not active on the map and still alive get a word: "Ready" at full HP, "OK" below.
  // At full HP with blink, AnimTicks & 0x1C steps through 0, 4, ..., 28 every four ticks and
  // values under 20 show it, so it is on 20 ticks of every 32.
  if (!OnMapAndActive(u) && u.hp >= 1) {
    const bool full = u.hp >= u.maxHp;
    if (!full || !blink || (AnimTicks & 0x1C) < 20)
      {
      if (full) DrawWord(s, x + 85, top + 11, 507, "Ready", 1, kAlignCentre, 0);
      else DrawAlphaText(s, s, x + 85, top + 11, "OK", 1, kAlignCentre, 0);
    }
  }
  // The tag goes on last so that nothing covers it: above the card, but never
  // over the status panel (a top-row card wears it on its own top edge).
  if (hovered) DrawNameLabel(s, x + 60, std::max(y - kNameLabelHeight, kStatusPanelBottom), u);
}

void DrawNewHighlight(const Surface& s, int x, int y) {
  // The two outlines pulse with PulseB; the fill's alpha is highlightTimer * 0.025, so 40 gives
  // 1.0 and 20 gives 0.5.
  BlendFrameRect(s, s, x + 55, y + 33, 60, 25, 248, 240, 48, PulseB + 0.4f);
  BlendFrameRect(s, s, x + 56, y + 34, 58, 23, 248, 240, 48, PulseB + 0.3f);
  if (g_panels.highlightTimer > 0)
    BlendRect(s, s, x + 56, y + 34, 58, 23, 200, 176, 16, static_cast<float>(g_panels.highlightTimer) * 0.025f);
}

void DrawNameLabel(const Surface& s, int centreX, int top, const Unit& u) {
  char name[96];
  // During a pairing the tag shows KindName as is; otherwise KindDisplayName fills the buffer.
  if (g_panels.pairing) FormatText(name, sizeof name, "%s", KindName(u.kind));
  else KindDisplayName(u.kind, name, sizeof name);
  TextFont& font = TextFonts[1];
  const int w = MeasureLine(font, name) + 8, h = kNameLabelHeight;
  // The std::max keeps the upper bound at or above the lower one when the tag is wider than the
  // surface, as std::clamp requires, and the tag then starts at the surface's left edge.
  const int left = std::clamp(centreX - w / 2, s.x, std::max(s.x, s.x + s.width - w));
  top = std::clamp(top, s.y, std::max(s.y, s.y + s.height - h));
  RemapRect(s, s, left + 1, top + 1, w - 2, h - 2, DarkenTable(1));
  DrawFrameRect(s, s, left, top, w, h, 0x5A81);
  ResetTextColour(font);
  DrawText(font, s, s, left + 4, top + 2, name, kAlignLeft, 0, 0);
}

void DrawLevelBox(const Surface& s, int x, int y, const Unit& u) {
  // A capped unit shows its level right-aligned with a full bar and "Max"; otherwise the level is
  // centred and exp fills the 30-pixel bar at 1000, so exp 500 draws 15 pixels.
  if (LevelCapped(u)) {
    // The digits (two at most: the highest cap is 99) to the right, "Max" on
    // their left, clear of them and of the HP digits beyond the niche.
    DrawNumber(s, s, x + 114, y + 33, u.level, 12, kAlignRight, 0, 0, 1.0f);
    DrawBar(s, x + 82, y + 52, 30, 2, 30, 0x7823, kBarRest);
    DrawWord(s, x + 59, y + 46, 508, "Max", 2, kAlignLeft, 0);
  } else {
    DrawNumber(s, s, x + 96, y + 33, u.level, 10, kAlignCentre, 0, 0, 1.0f);
    DrawBar(s, x + 82, y + 52, 30, 2, u.exp * 30 / 1000, 0x7B86, kBarRest);
  }
}

void DrawHpBar(const Surface& s, int x, int y, const Unit& u) {
  // Skipping the bar at maxHp 0 avoids dividing by zero; hp 30 of 120 draws 10 of 40 pixels.
  if (u.maxHp > 0) {
    DrawBar(s, x, y, 40, 3, u.hp * 40 / u.maxHp, 0x4BC3, kBarRest);
    DrawFrameRectVisible(s, s, x - 1, y - 1, 42, 5, 0x0422);
  }
  // The label at the niche's left edge and the digits to its right edge keep
  // five digits (HP goes up to 32767) clear of the label.
  DrawAlphaText(s, s, x - 4, y - 7, "HP", 2, kAlignLeft, 0);
  DrawNumber(s, s, x + 48, y - 10, u.hp, 6, kAlignRight, 0, 0, 1.0f);
}

void DrawUnitStats(const Surface& s, int x, int y, const Unit& u) {
  V12Cell c{};
  // Falls back to 160 wide and 190 high when the cell lookup fails or reports no height.
  const int width = GetV12Cell(MainSheet, kStatsCell, c) == 0 ? c.width : 160;
  DrawCell(MainSheet, s, s, x, y, kStatsCell);
  DrawDropShadow(s, x, y, width, c.height > 0 ? c.height : 190, 4);
  const int r = x + width - 10;
  const bool monster = !IsHero(u);
  const int mark = static_cast<int>(RankMarkOf(u));
  DrawNumber(s, s, r, y + 5, UnitForce(u), 12, kAlignRight, 0, 0, 1.0f);
  // Heroes show no bonus in the HP and MP rows; a monster's HP bonus adds its mark's extra to
  // bonusHp.
  DrawPoolRow(s, r, y + 27, u.hp, u.maxHp, monster ? kMarkHp[mark % 3] + u.monster.bonusHp : 0);
  DrawPoolRow(s, r, y + 47, u.mpCur, u.mpMax, monster ? u.monster.bonusMp : 0);
  DrawValueRow(s, r, y + 67, u.attack, AttackBonus(u));
  DrawValueRow(s, r, y + 87, u.defence, DefenceBonus(u));
  DrawValueRow(s, r, y + 107, u.magic, MagicBonus(u));
  DrawValueRow(s, r, y + 127, u.spirit, SpiritBonus(u));
  DrawValueRow(s, r, y + 147, u.speed, SpeedBonus(u));
  // The last row is the kind's rank from KindDefs, with 3 - mark as bonus for a marked monster:
  // mark 1 shows +2, mark 2 shows +1.
  DrawValueRow(s, r, y + 167, KindDefs[u.kind % kKindCount].rank, monster && mark ? 3 - mark : 0);
}

void DrawSkillPanel(const Surface& s, int x, int y, const Unit& u, const Unit* parentA, const Unit* parentB) {
  DrawFramedPanel(s, x, y, 160, 392, 0x34D5, 0x1041, true);
  DrawCell(MainSheet, s, s, x + 16, y - 21, kSkillTabCell);
  const MonsterPart& m = u.monster;
  // Texts 207 to 215 are format strings for these nine bonuses in this order; zero bonuses take no
  // row.
  const int bonuses[9] = {m.bonusHp,     m.bonusMp,      m.bonusAttack,  m.bonusDefence, m.bonusMagic,
                          m.bonusSpirit, m.bonusRegenHp, m.bonusRegenMp, m.bonusRevive};
  char line[256];
  int ly = y + 6;
  for (int i = 0; i < 9; ++i) {
    if (bonuses[i] == 0) continue;
    FormatText(line, sizeof line, GetText(GameText, 207 + i), bonuses[i]);
    DrawTextShadowed(s, x + 8, ly, -1, line, kAlignLeft, 0, 0);
    ly += 19;
  }
  for (int bit = 0; bit <= 10; ++bit) {
    const uint32_t b = 1u << bit;
    if (!(u.skills & b)) continue;
    // Each set skill bit 0 to 10 gets a 19-pixel row named by text 196 + bit; the row is backed in
    // colour only when both parents also have that bit.
    if (parentA && parentB && (parentA->skills & b) && (parentB->skills & b))
      FillRect(s, s, x + 3, ly - 2, 154, 18, 0x6461);
    int tx = x + 8;
    if (bit >= 8) {
      DrawCell(MainSheet, s, s, x + 6, ly - 1, kSkillBadgeBase + bit - 8);
      tx = x + 24;
    }
    DrawTextShadowed(s, tx, ly, -1, GetText(GameText, 196 + bit), kAlignLeft, 0, 0);
    ly += 19;
  }
  // ly still at its start means no bonus and no skill was listed, so text 193 takes the first row.
  if (ly == y + 6) DrawTextShadowed(s, x + 8, ly, -1, GetText(GameText, 193), kAlignLeft, 0, 0);
  // The 19 separators are drawn whatever the row count, spaced like the 19-pixel rows.
  for (int k = 0; k < 19; ++k) FillRect(s, s, x + 4, y + 23 + 19 * k, 152, 1, 0x2CE2);
}

void DrawDescriptionPanel(const Surface& s, int x, int y, int n) {
  // Height shrinks 20 per n: n 0 gives 212, n 1 gives 192; the text joins text 372 with text 373 +
  // n.
  DrawFramedPanel(s, x, y, 500, 212 - 20 * n, 0x3CF4, 0x1041, true);
  char text[2048];
  FormatText(text, sizeof text, "%s %s", GetText(GameText, 372), GetText(GameText, 373 + n));
  ResetTextColour(TextFonts[0]);
  DrawTextWrapped(TextFonts[0], s, s, x + 8, y + 8, 490, text, 20);
}

void DrawUnitDetail(const Surface& s, const Unit& u, bool soften, bool withoutDescription) {
  // Softening, when asked, comes before the darkening so both apply to what the surface already
  // holds.
  if (soften) SoftenRect(s, 0, 0, s.width, s.height);
  DarkenSurface(s, 3);
  DrawUnitCard(s, 90, 58, u.id, 0, true);
  DrawUnitStats(s, 70, 128, u);
  DrawSkillPanel(s, 234, 84, u, nullptr, nullptr);
  if (withoutDescription) return;
  DrawFramedPanel(s, 402, 58, 500, 94, 0x3CF4, 0x1041, true);
  char text[2048];
  // Text 260 is formatted with the kind name and the kind's own text 260 + kind; the monster
  // description panel follows only when not softened.
  FormatText(text, sizeof text, GetText(GameText, 260), KindName(u.kind), GetText(GameText, 260 + u.kind));
  ResetTextColour(TextFonts[0]);
  DrawTextWrapped(TextFonts[0], s, s, 410, 66, 490, text, 20);
  if (!soften) DrawDescriptionPanel(s, 402, 160, 0);
}

int WaitOverFrame() {
  PlayEffect(22);
  // The frame as it stands becomes the backdrop and the picture the wait redraws; any result of
  // the wait other than -1 becomes 0.
  CopyScreen(BackdropBuffer, FrameSurface);
  PictureSurface = BackdropBuffer;
  return RunPictureWait() == -1 ? -1 : 0;
}

int ShowMonsterDetail(const Unit& u) {
  DrawUnitDetail(FrameSurface, u, true, false);
  // Input must be released before the picture wait begins, so a press still held from opening the
  // view does not count for the wait.
  if (PresentPlain() == -1 || WaitInputRelease() == -1) return -1;
  return WaitOverFrame();
}
