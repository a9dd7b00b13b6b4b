/*
 * Draws item rows, full item cards and trap cards from ItemDefs, TrapDefs and the game state's
 * per-item box counts and trap availability, and builds an item's research requirement text.
 * DrawItemCard draws the row inside the card, then the boxes-left count, the build speed and the
 * effect line built by DrawEffectLine; its compact mode draws that effect line alone. The result
 * of Number is used as the next x: the end of a left-aligned number, or the left edge of a
 * right-aligned one.
 */
#include "ui/item_cards.h"

#include <cstring>

#include "dungeon/content_names.h"
#include "dungeon/content_tables.h"
#include "dungeon/game_state.h"
#include "render/cell_draw.h"
#include "resources/options.h"
#include "resources/resource_loading.h"
#include "text/alpha_text.h"
#include "text/built_in_words.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/panels.h"

namespace {
constexpr int kItemRowCell = 63, kItemCardCell = 68;
constexpr int kTrapAvailableCell = 69, kTrapLockedCell = 70, kTrapIconFirst = 37;
constexpr int kSmallStyle = 7, kPlusStyle = 10, kMinusStyle = 11;
// A radiusIndex of 5 or more shows "S".
constexpr const char* kRadiusLabels[5] = {"S", "M", "L", "L2", "L3"};
// The words naming the cards' plain numbers, right-aligned before them.
constexpr int kDamageLabel = 470, kRangeLabel = 471, kBuildSpeedLabel = 472, kBoxesLeftLabel = 473;
constexpr int kLabelGap = 18;

// right is the right edge of the label.
void Label(const Surface& s, int right, int y, int entry) {
  DrawTextShadowed(s, right, y, -1, GetText(GameText, entry), kAlignRight, 0, 0);
}

int Number(const Surface& s, int x, int y, int value, int style, int align, int plusSign = 0) {
  return DrawNumber(s, s, x, y, value, style, align, plusSign, 0, 1.0f);
}

// "label +n & label -n ..." in the font, each value in its sign's colour.
void DrawEffectLine(const Surface& s, int x, int y, int item, int font) {
  const ItemDef& d = ItemDefs[item];
  // The order matches entries 101..106: value i is labelled with entry 101 + i.
  const int16_t values[6] = {d.heal, d.attackBonus, d.defenceBonus, d.magicBonus, d.spiritBonus, d.speedBonus};
  TextFont& f = TextFonts[font];
  int pen = x;
  bool first = true;
  const char* joiner = GameTextOr(433, " & ");
  // The joiner goes before every label except the first.
  auto label = [&](const char* text) {
    if (!first) {
      DrawTextShadowed(s, pen, y, -1, joiner, kAlignLeft, 0, font);
      pen += MeasureLine(f, joiner);
    }
    first = false;
    DrawTextShadowed(s, pen, y, -1, text, kAlignLeft, 0, font);
    pen += MeasureLine(f, text);
  };
  for (int i = 0; i < 6; ++i) {
    // Zero values are skipped: heal 0, attack 5 and defence -2 draw entry 102, +5 in the plus
    // style, the joiner, entry 103 and -2 in the minus style.
    if (values[i] == 0) continue;
    label(GetText(GameText, 101 + i));
    // Each number sits 2 pixels below the text, and the pen moves 2 pixels past it.
    pen = Number(s, pen, y + 2, values[i], values[i] >= 0 ? kPlusStyle : kMinusStyle, kAlignLeft, 1) + 2;
  }
  // A special draws label 107 followed by name 108 + special, with no number.
  if (d.special >= 1 && d.special <= 4) {
    label(GetText(GameText, 107));
    DrawTextShadowed(s, pen, y, -1, GetText(GameText, 108 + d.special), kAlignLeft, 0, font);
  }
}

void Append(char* text, int size, const char* more) {
  const size_t used = std::strlen(text);
  // Text is appended only when there is room for one more character plus the terminator: with size
  // 256 and 255 already used, nothing is added.
  if (used + 1 < static_cast<size_t>(size)) FormatText(text + used, size - used, "%s", more);
}
}  // namespace

void DrawItemRow(const Surface& s, int x, int y, int item) {
  const ItemDef& d = ItemDefs[item];
  DrawCell(MainSheet, s, s, x, y, kItemRowCell);
  // Once the item's boxes reach its limit, the name is drawn in colour 1 instead of the default
  // -1.
  const bool usedUp = State().BoxesPerItem[item] >= d.maxBoxes;
  DrawTextShadowed(s, x + 7, y + 6, usedUp ? 1 : -1, ItemName(item), kAlignLeft, 0, 1);
  Number(s, x + 43, y + 37, d.worth, kSmallStyle, kAlignCentre);
  Number(s, x + 104, y + 37, d.costFunds, kSmallStyle, kAlignCentre);
  Number(s, x + 161, y + 37, d.costEssence, kSmallStyle, kAlignCentre);
}

void DrawItemCard(const Surface& s, int x, int y, int item, bool compact) {
  if (compact) {
    DrawEffectLine(s, x + 9, y, item, 0);
    return;
  }
  const ItemDef& d = ItemDefs[item];
  V12Cell card{};
  // The shadow needs the cell's size and is skipped if the lookup fails; the card itself is drawn
  // regardless.
  if (GetV12Cell(MainSheet, kItemCardCell, card) == 0) DrawDropShadow(s, x, y, card.width, card.height, 4);
  DrawCell(MainSheet, s, s, x, y, kItemCardCell);
  DrawItemRow(s, x + 2, y + 2, item);
  // Boxes left are clamped at 0 for display, so 5 placed against a limit of 3 shows 0/3.
  const int left = d.maxBoxes - State().BoxesPerItem[item];
  const int leftEdge = Number(s, x + 250, y + 8, left < 0 ? 0 : left, kSmallStyle, kAlignRight);
  const int after = DrawAlphaText(s, s, x + 250, y + 11, "/", 1, kAlignLeft, 0);
  Number(s, after, y + 8, d.maxBoxes, kSmallStyle, kAlignLeft);
  // The count ends at x + 250, the slash starts there, the limit follows it, and the label's right
  // edge sits 6 pixels left of the count.
  Label(s, leftEdge - 6, y + 6, kBoxesLeftLabel);
  Number(s, x + 333, y + 41, d.buildSpeed, kSmallStyle, kAlignCentre);
  Label(s, x + 333 - kLabelGap, y + 39, kBuildSpeedLabel);
  DrawTextShadowed(s, x + 9, y + 73, -1, GetText(GameText, 97), kAlignLeft, 0, 1);
  DrawEffectLine(s, x + 25, y + 96, item, 1);
  char target[256];
  // Entry 98 is filled with entry 99, or with entry 100 when the effect is party-wide.
  FormatText(target, sizeof target, GetText(GameText, 98), GetText(GameText, 99 + (d.partyWide ? 1 : 0)));
  DrawTextShadowed(s, x + 25, y + 119, -1, target, kAlignLeft, 0, 1);
}

void DrawTrapCard(const Surface& s, int x, int y, int trap) {
  const TrapDef& d = TrapDefs[trap];
  // Only bit 0 of TrapAvailable decides availability.
  const bool available = State().TrapAvailable[trap] & 1;
  DrawCell(MainSheet, s, s, x, y, available ? kTrapAvailableCell : kTrapLockedCell);
  DrawTextShadowed(s, x + 71, y + 12, -1, TrapName(trap), kAlignLeft, 0, 1);
  if (available) {
    DrawCell(MainSheet, s, s, x + 2, y, kTrapIconFirst + trap);
    Number(s, x + 135, y + 43, d.costFunds, kSmallStyle, kAlignCentre);
    Number(s, x + 193, y + 43, d.costEssence, kSmallStyle, kAlignCentre);
    Number(s, x + 300, y + 14, d.damage, kSmallStyle, kAlignCentre);
    Label(s, x + 300 - kLabelGap, y + 12, kDamageLabel);
    const char* radius = kRadiusLabels[d.radiusIndex < 5 ? d.radiusIndex : 0];
    // The radius label is centred on x + 403 by subtracting half its measured width.
    DrawAlphaText(s, s, x + 403 - MeasureAlphaText(radius, 1) / 2, y + 14, radius, 1, kAlignLeft, 0);
    Label(s, x + 403 - kLabelGap, y + 12, kRangeLabel);
    Number(s, x + 392, y + 44, d.buildSpeed, kSmallStyle, kAlignCentre);
    Label(s, x + 392 - kLabelGap, y + 42, kBuildSpeedLabel);
  } else {
    // A locked trap shows its icon dimmed to 70, 70, 70 and the one-time place prices.
    DrawCellModulate(MainSheet, s, s, x + 2, y, kTrapIconFirst + trap, 70, 70, 70);
    DrawTextShadowed(s, x + 110, y + 43, -1, GetText(GameText, 156), kAlignCentre, 0, 0);
    Number(s, x + 196, y + 43, d.placeFunds, kSmallStyle, kAlignCentre);
    Number(s, x + 303, y + 43, d.placeEssence, kSmallStyle, kAlignCentre);
  }
}

void ResearchText(int item, char* text, int size) {
  // A size of 0 or less leaves text untouched; otherwise text is always terminated, even for an
  // item out of range.
  if (size <= 0) return;
  text[0] = 0;
  if (item < 0 || item >= kItemDefCount) return;
  const ItemDef& d = ItemDefs[item];
  FormatText(text, size, GetText(GameText, 95), ItemName(item));
  const int classes[2] = {d.researchClass1, d.researchClass2};
  const int needed[2] = {d.researchKills1, d.researchKills2};
  const bool underResearch = item == State().ResearchLevel;
  for (int i = 0; i < 2; ++i) {
    const int k = classes[i];
    // Classes outside 1..kKindCount-1 are skipped, so an item without requirements gets only the
    // heading.
    if (k <= 0 || k >= kKindCount) continue;
    // Only the item under research has kills counted towards it.
    const int counted = underResearch ? State().ResearchKills[i] : 0;
    char line[256];
    FormatText(line, sizeof line, GameTextOr(426, " %s ... $0%d$-/%d Kill.\n"), KindName(k), counted, needed[i]);
    Append(text, size, line);
  }
}
