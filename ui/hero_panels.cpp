/*
 * Draws an invading hero's member panel, profile and modal detail view. DrawHeroPanel paints the
 * fixed panel cell, then the class name, equipment, HP bar, floor, level box, and the satisfaction
 * and exploits gauges. DrawHeroProfile puts that panel at x 80 and adds the stats, an equipment
 * box, the class description box and then DrawStory, placed below wherever the wrapped class text
 * ended. ShowHeroDetail dims the current frame surface, draws the profile over it, presents it and
 * waits for input. Every text comes from GameText or HeroProfileText at fixed entry offsets.
 */
#include "ui/hero_panels.h"

#include "dungeon/content_names.h"
#include "dungeon/content_tables.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "platform/kit.h"
#include "render/area.h"
#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/options.h"
#include "resources/resource_loading.h"
#include "shell/input.h"
#include "text/alpha_text.h"
#include "text/built_in_words.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/item_cards.h"
#include "ui/panels.h"
#include "ui/presentation.h"
#include "ui/unit_panels.h"

namespace {
constexpr int kHeroPanelCell = 52, kPartyFlagBase = 45;
constexpr int kLastStoryKind = 38;  // kinds above have no personal story
constexpr Pixel kGaugeRest = 0x0820;

// A hero counts as inside only when it has a group and that group is not flagged as waiting
// outside; otherwise the panel shows "--" instead of a floor number.
bool InsideDungeon(const Unit& u) {
  return u.group != 0 && !(GroupById(u.group).state & GroupWaitingOutside);
}

// The hero's own lines under the class text: name, sex and age, then the
// story (Japanese) or the homeland.
void DrawStory(const Surface& s, const Unit& u, int y) {
  TextFont& font = TextFonts[0];
  ResetTextColour(font);
  // Kinds past kLastStoryKind get one fixed wrapped entry (287) instead of name, age and story.
  if (u.kind > kLastStoryKind) {
    DrawTextWrapped(font, s, s, 252, y, 650, GetText(GameText, 287), 0);
    return;
  }
  char name[64], line[1024];
  HeroNameText(u, name, sizeof name);
  // The sex word is entry 283 + SexOf(u).
  FormatText(line, sizeof line, GameTextOr(424, "name: $0%s$-   sex: %s  age: $0%d$-"), name,
             GetText(GameText, 283 + SexOf(u)), u.hero.age);
  DrawText(font, s, s, 252, y, line, kAlignLeft, 0, 0);
  // The story starts one line height plus 30 pixels below the name line.
  y += font.lineHeight + 30;
  ResetTextColour(font);
  const char* origin = GetText(GameText, 288 + u.hero.origin);
  // The first-hero bit takes precedence over the language option and shows the fixed entry 295.
  if (u.hero.heroBits & HeroBitFirstHero) {
    DrawTextWrapped(font, s, s, 252, y, 650, GetText(GameText, 295), 0);
  } else if (OptionLanguage(Options.optionFlags) == 1) {
    const HeroPart& h = u.hero;
    FormatText(line, sizeof line, GetText(HeroProfileText, 0), GetText(HeroProfileText, h.profile1 + 1),
               GetText(GameText, 49 + u.kind), GetText(HeroProfileText, h.profile2 + 75),
               GetText(HeroProfileText, h.profile3 + 131), origin, GetText(HeroProfileText, h.profile4 + 184));
    DrawTextWrapped(font, s, s, 252, y, 650, line, 0);
  } else {
    // Every other language shows only the origin line.
    FormatText(line, sizeof line, GameTextOr(425, "national origin: $0%s$-"), origin);
    DrawText(font, s, s, 252, y, line, kAlignLeft, 0, 0);
  }
  ResetTextColour(font);
}
}  // namespace

// The panel cell is drawn in every case; an id outside 1..kUnitSlots-1, or a slot whose id is 0,
// leaves only that cell, darkened through table 3.
void DrawHeroPanel(const Surface& s, int x, int y, int unitId, bool withFigure) {
  DrawCell(MainSheet, s, s, x, y, kHeroPanelCell);
  if (unitId <= 0 || unitId >= kUnitSlots || UnitById(unitId).id == 0) {
    RemapRect(s, s, x, y, kHeroPanelWidth, kHeroPanelHeight, DarkenTable(3));
    return;
  }
  const Unit& u = UnitById(unitId);
  char name[96];
  KindDisplayName(u.kind, name, sizeof name);
  DrawTextShadowed(s, x + 203, y + 10, -1, name, kAlignLeft, 0, 0);
  DrawTextShadowed(s, x + 225, y + 37, -1, u.equipment ? ItemName(u.equipment) : GetText(GameText, 13), kAlignLeft,
                   0, 0);
  DrawHpBar(s, x + 8, y + 54, u);
  // Floors are shown 1-based: floor 0 draws as 1.
  if (InsideDungeon(u)) DrawNumber(s, s, x + 87, y + 8, u.floor + 1, 12, kAlignCentre, 0, 0, 1.0f);
  else DrawAlphaText(s, s, x + 88, y + 8, "--", 4, kAlignCentre, 0);
  DrawLevelBox(s, x, y, u);
  DrawNumber(s, s, x + 169, y + 6, u.hero.satisfaction, 10, kAlignCentre, 0, 0, 1.0f);
  // Both gauges map a 0..1000 scale onto 44 pixels with truncating division: satisfaction 500
  // fills 22 pixels, and 999 fills 43.
  DrawBar(s, x + 148, y + 25, 44, 2, u.hero.satisfaction * 44 / 1000, 0x6FE3, kGaugeRest);
  DrawNumber(s, s, x + 169, y + 33, u.hero.exploits, 10, kAlignCentre, 0, 0, 1.0f);
  DrawBar(s, x + 148, y + 52, 44, 2, u.hero.exploits * 44 / 1000, 0x1B41, kGaugeRest);
  // The figure and flag are drawn at offsets that reach left of and above the panel's origin.
  if (!withFigure) return;
  DrawCell(UnitSheet, s, s, x - 4, y - 1, StillFigureCell(u.kind));
  // Only the group's first slot gets the party flag, and only outside battle mode; its cell
  // follows the group's slot in its parent, so slot 2 draws cell 47.
  if (u.group != 0 && GroupSlotOf(u) == 0 && !InBattleMode())
    DrawCell(MainSheet, s, s, x + 18, y - 6, kPartyFlagBase + GroupSlotInParent(GroupById(u.group)));
}

void DrawHeroProfile(const Surface& s, const Unit& u, int y) {
  DrawHeroPanel(s, 80, y, u.id, true);
  DrawUnitStats(s, 80, y + 66, u);
  char line[512];
  if (u.equipment != 0) {
    DrawFramedPanel(s, 544, y + 8, 360, 56, 0x3C79, 0x1041, true);
    // The label and the item's effect line share the first line.
    const char* label = GetText(GameText, 116);
    DrawTextShadowed(s, 553, y + 14, -1, label, kAlignLeft, 0, 0);
    // The item's effect line starts 12 pixels after the label's width, measured from x 544 even
    // though the label itself is drawn at 553.
    DrawItemCard(s, 544 + MeasureLine(TextFonts[0], label) + 12, y + 14, u.equipment, true);
    // The modulo keeps the index inside ItemDefs; specials 1..4 add a second line that pairs entry
    // 108 + special with entry 117 + special.
    const int special = ItemDefs[u.equipment % kItemDefCount].special;
    if (special >= 1 && special <= 4) {
      FormatText(line, sizeof line, "%s %s", GetText(GameText, 108 + special), GetText(GameText, 117 + special));
      DrawTextShadowed(s, 553, y + 38, -1, line, kAlignLeft, 0, 0);
    }
  }
  DrawFramedPanel(s, 244, y + 67, 660, 188, 0x6E87, 0x1041, true);
  // The modulo keeps the kind inside KindDefs.
  const KindDef& k = KindDefs[u.kind % kKindCount];
  char text[2048];
  FormatText(text, sizeof text, GetText(GameText, 236), KindName(u.kind), k.costFunds, k.costEssence,
             GetText(GameText, 218 + u.kind));
  ResetTextColour(TextFonts[0]);
  // The wrapped text's result is used as the y for the separator and the story, so both move down
  // as the class text grows longer.
  const int end = DrawTextWrapped(TextFonts[0], s, s, 252, y + 75, 650, text, 20);
  FillRect(s, s, 249, end + 2, 650, 1, 0x314B);
  DrawStory(s, u, end + 8);
}

int ShowHeroDetail(const Unit& u, bool arrival) {
  const Surface& f = FrameSurface;
  // Soften, darken and then blend a tint of 8, 56, 16 at half strength over the whole frame, in
  // that order.
  SoftenRect(f, 0, 0, kScreenWidth, kScreenHeight);
  DarkenSurface(f, 3);
  BlendRect(f, f, 0, 0, kScreenWidth, kScreenHeight, 8, 56, 16, 0.5f);
  // The arrival view sits 20 pixels lower.
  DrawHeroProfile(f, u, arrival ? 40 : 20);
  if (PresentPlain() == -1) return -1;
  // The pause is 0.6 s for an arrival and 0.1 s otherwise, followed by a wait for input release
  // before the closing panel is drawn.
  KitSleepUs(arrival ? 600000 : 100000);
  if (WaitInputRelease() == -1) return -1;
  if (arrival) {
    DrawTiledPanel(f, 300, 310, 360, 60);
    DrawTextShadowed(f, 480, 331, -1, GetText(GameText, 379), kAlignCentre, 0, 1);
  } else {
    DrawDescriptionPanel(f, 244, 280, 1);
  }
  // Each earlier -1 returns at once; otherwise the result of WaitOverFrame is returned as it is.
  return WaitOverFrame();
}
