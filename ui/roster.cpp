/*
 * Runs the roster screen. OpenRoster resets the state, BuildRoster collects and sorts the non-hero
 * units into g_roster, and ComposeRoster draws the static cards into BackdropBuffer. Each
 * RosterFrame then copies that backdrop, adds the animated figures and handles at most one choice:
 * re-sort, recruit into the first empty cell, or hand a monster to MonsterChosen. After a choice
 * that does not end the loop, the hot spots and the backdrop are rebuilt. Setting placing ends the
 * loop and hands that unit out.
 */
#include "ui/roster.h"

#include <algorithm>

#include "dungeon/content_names.h"
#include "dungeon/content_tables.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "render/area.h"
#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "sim/growth.h"
#include "sim/renown.h"
#include "text/alpha_text.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/choice_list.h"
#include "ui/dungeon_screen.h"
#include "ui/effects_draw.h"
#include "ui/game_screen.h"
#include "ui/highlights.h"
#include "ui/message_dialog.h"
#include "ui/notice.h"
#include "ui/panels.h"
#include "ui/presentation.h"
#include "ui/roster_commands.h"
#include "ui/transitions.h"
#include "ui/unit_panels.h"

namespace {
constexpr int kSortCell = 60, kCloseCell = 51, kPairingCell = 62;
constexpr Rect kSortRect = {120, 480, 220, 50}, kCloseRect = {400, 480, 220, 50};
constexpr int kRosterMusic = 3;
// The kinds offered by the first empty cell; rows 1 and 2 of the recruit list map to them in this
// order.
constexpr int kOfferKinds[2] = {KindZombie, KindSlime};

RosterState g_roster;

int MarkOf(const Unit& u) { return static_cast<int>(RankMarkOf(u)); }

// Order 0 ranks by level, then by mark; for example, level 4 with mark 1 gives 40 + 2 = 42. Order
// 1 ranks by mark, with (3 - m) * 1000, then by the kind's listOrder. Order 2 ranks by place.
// Units in a group get floor * 100 + 150. Posted units get the post's floor bits * 100 + 100.
// Health adds 5, or 15 when full.
int SortKey(const Unit& u, int order) {
  const int m = MarkOf(u);
  if (order == 0) return u.level * 10 + (m ? 3 - m : 0);
  if (order == 1) return (m ? (3 - m) * 1000 : 0) + KindDefs[u.kind % kKindCount].listOrder;
  int key = m ? 5 - m : 0;
  if (u.group != 0) return key + u.floor * 100 + 150;
  if (u.post) key += ((u.post >> 12) & 7) * 100 + 100;
  if (u.hp > 0) key += 5;
  if (u.hp > 0 && u.hp >= u.maxHp) key += 10;
  return key;
}

bool Pressed(uint32_t bits) { return (InputPressed & bits) != 0; }

// Searches the 42 card rectangles in order and returns -1 when the mouse is outside all of them.
int CellUnderMouse() {
  for (int n = 0; n < kRosterCells; ++n) {
    const Rect r = RosterCellRect(n);
    if (Input.mouseX >= r.x && Input.mouseX < r.x + r.width && Input.mouseY >= r.y && Input.mouseY < r.y + r.height)
      return n;
  }
  return -1;
}

// In battle mode only units flagged FlagBattle count toward the total.
int TotalForce() {
  const bool battle = InBattleMode();
  int total = 0;
  for (int i = 0; i < g_roster.count; ++i) {
    const Unit& u = UnitById(g_roster.items[i].slot);
    if (!battle || (u.flags & FlagBattle)) total += UnitForce(u);
  }
  return total;
}

// Clears the first parent in both the roster and the panel state, then recomposes so the pairing
// banner disappears.
void EndPairing() {
  g_roster.pairing = 0;
  Panels().pairing = false;
  ComposeRoster();
  PlayEffect(5);
}

int Recruit(int i) {
  GameState& s = State();
  // highest ends as the largest unlocked floor index. A cell's row, i / 7, must not exceed it, so
  // cell 15 (row 2) needs floor 2 unlocked.
  int highest = 0;
  for (int f = 0; f < kFloorCount; ++f)
    if (s.UnlockedFloors & (1u << f)) highest = f;
  if (highest < i / kRosterColumns) return TellRefusal(355);
  char labels[2][256];
  const char* rows[2];
  for (int k = 0; k < 2; ++k) {
    char name[96];
    KindDisplayName(kOfferKinds[k], name, sizeof name);
    const KindDef& def = KindDefs[kOfferKinds[k]];
    FormatText(labels[k], sizeof labels[k], GetText(GameText, 192), name, def.costFunds, def.costEssence);
    rows[k] = labels[k];
  }
  PlayEffect(25);
  const int r = ShowChoiceList(0, -30, rows, 2, true, 0, 0, 1, 0, [](const Surface& b, int row, int x, int y) {
    if (row < 2) DrawCell(UnitSheet, b, b, x - 4, y - 4, StillFigureCell(kOfferKinds[row]));
    return 0;
  });
  if (r == -1) return -1;
  if (r < 1 || r > 2) return 0;
  int message = 0;
  const int id = BuyMonster(kOfferKinds[r - 1], &message);
  // BuyMonster returns id 0 on failure and sets message to the text entry to show.
  if (id == 0) return TellRefusal(message);
  // The new unit is appended unsorted, and its key and tie are recomputed at the next BuildRoster.
  if (g_roster.count < kUnitSlots) g_roster.items[g_roster.count++] = {id, UnitById(id).level, 1000 - id};
  return 0;
}

// The chosen entry this frame (a click, a right click on a cell, or Enter or
// Space on the focus), -1 none, or -2 to close.
int ChosenEntry(int clicked, int phase) {
  // Escape always closes. A right click closes only when it is off the cards; on a card it chooses
  // that card, or is ignored when the card is disabled.
  if (Pressed(kInputRightButton) || Pressed(kInputEscape)) {
    const int cell = Pressed(kInputRightButton) ? CellUnderMouse() : -1;
    if (cell < 0) return -2;
    return g_roster.spots[cell].state == kHotSpotDisabled ? -1 : cell;
  }
  if (phase == kPhaseChosen) return clicked;
  if ((InputHeld & (kInputEnter | kInputSpace)) && FocusUsable(g_roster.focus)) return g_roster.focus.index;
  return -1;
}

int Close() {
  PlayEffect(1);
  return 1;
}
}  // namespace

RosterState& Roster() { return g_roster; }

Rect RosterCellRect(int n) {
  // Cards sit 130 by 70 pixels apart from (30, 54); for example, cell 9 is column 2, row 1, at
  // (290, 124).
  return {30 + 130 * (n % kRosterColumns), 54 + 70 * (n / kRosterColumns), kCardWidth, kCardHeight};
}

void RemoveMonster(Unit& u) {
  // A unit in a group that is waiting outside holds no map cell, so only the other grouped units
  // vacate one before being freed.
  if (u.group != 0 && !(GroupById(u.group).state & GroupWaitingOutside)) VacateCell(u);
  FreeUnit(u);
}

int TellRefusal(int n) {
  PlayEffect(18);
  return ShowMessage(0, 0, GetText(GameText, n), kButtonsOk, kBackdropAsIs, 3, 1, kMessageBarYellow,
                     kMessageBandYellow) == -1
             ? -1
             : 0;
}

int PayOrRefuse(int funds, int essence) {
  // PayCost returning 0 means it paid; any other result is told as text 160 and reported as 1.
  if (PayCost(funds, essence) == 0) return 0;
  return TellRefusal(160) == -1 ? -1 : 1;
}

void BuildRoster(bool collect) {
  RosterState& r = g_roster;
  const GameState& s = State();
  if (collect) {
    r.count = 0;
    // Ids start at 1 and stop at the high-water mark or the table size, whichever is lower. Empty
    // slots and heroes are skipped.
    for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id)
      if (s.UnitTable[id].id != 0 && !IsHero(s.UnitTable[id])) r.items[r.count++] = {static_cast<int32_t>(id), 0, 0};
  }
  if (r.count < 2) return;
  const int order = s.RosterSortOrder % 3;
  for (int p = 0; p < r.count; ++p) {
    RosterEntry& e = r.items[p];
    const Unit& u = UnitById(e.slot);
    e.key = SortKey(u, order);
    // Earlier positions get the larger tie. In level order each force point adds 1000, so p = 3
    // with force 7 gives 97 + 7000 = 7097. The other orders add a flat 900.
    e.tie = (100 - p) + (order == 0 ? UnitForce(u) * 1000 : 900);
  }
  // Ascending and then reversed: the largest key first and, among equal
  // keys, the previous order kept (by level: the stronger first).
  std::sort(r.items, r.items + r.count,
            [](const RosterEntry& a, const RosterEntry& b) { return a.key != b.key ? a.key < b.key : a.tie < b.tie; });
  std::reverse(r.items, r.items + r.count);
}

namespace {
// The hot spots for the current count: the listed monsters and the first
// empty cell can be chosen.
void SetUpRosterSpots() {
  RosterState& r = g_roster;
  for (int n = 0; n < kRosterCells; ++n) {
    const Rect c = RosterCellRect(n);
    // n <= count enables every listed monster plus the one cell right after them. With 42
    // monsters, no empty cell remains.
    r.spots[n] = {n <= r.count ? kHotSpotNormal : kHotSpotDisabled, c.x, c.y, c.width, c.height, DrawRowHighlight, 0};
  }
  r.spots[kSortButton] = {kHotSpotNormal, kSortRect.x, kSortRect.y, kSortRect.width, kSortRect.height,
                          DrawRowHighlight, 0};
  r.spots[kRosterClose] = {kHotSpotNormal, kCloseRect.x, kCloseRect.y, kCloseRect.width, kCloseRect.height,
                           DrawExtraButtonHighlight, 0};
  r.spots[kRosterSpots] = {};
  r.list = {r.spots, -1, kPhaseIdle};
  Panels().rosterCount = r.count;
}
}  // namespace

void ComposeRoster() {
  const Surface& b = BackdropBuffer;
  RosterState& r = g_roster;
  Panels().rosterCount = r.count;
  DrawDungeonScreen(b, false, false);
  DimDungeonView(b);
  for (int n = 0; n < kRosterCells; ++n) {
    const Rect c = RosterCellRect(n);
    DrawUnitCard(b, c.x, c.y, n < r.count ? r.items[n].slot : 0, n, false);
  }
  DrawCell(MainSheet, b, b, kSortRect.x, kSortRect.y, kSortCell);
  DrawTextShadowed(b, 185, 507, -1, GetText(GameText, 189 + State().RosterSortOrder % 3), kAlignLeft, 0, 1);
  DrawCell(MainSheet, b, b, kCloseRect.x, kCloseRect.y, kCloseCell);
  // Each compose also raises the best Total Force statistic when the current total exceeds it.
  const int total = TotalForce();
  uint32_t& best = State().Stats[StatBestForce];
  best = std::max(best, static_cast<uint32_t>(total));
  DrawForcePanel(b, 480, 447, "Total Force", total, 0x5B26);
  if (r.pairing) {
    DrawTiledPanel(b, 452, 10, 298, 39);
    DrawFittedTextPanel(b, 120, -240, GetText(GameText, 357), 1, 0x7FC2);
  }
}

void PaintRoster() {
  const Surface& f = FrameSurface;
  const RosterState& r = g_roster;
  CopyScreen(f, BackdropBuffer);
  DrawEffects(f);
  // In pairing mode the parent's card pulses, and cards that BreedResultFor rates 0 with it are
  // darkened.
  const Unit* parent = r.pairing ? &UnitById(r.pairing) : nullptr;
  for (int n = 0; n < std::min(r.count, kRosterCells); ++n) {
    const Rect c = RosterCellRect(n);
    const Unit& u = UnitById(r.items[n].slot);
    DrawUnitFigure(f, u, c.x, c.y, n == r.hovered, true);
    if (!parent) continue;
    if (&u == parent) {
      DrawCell(MainSheet, f, f, c.x - 2, c.y - 7, kPairingCell);
      BlendFrameRect(f, f, c.x - 3, c.y - 8, 128, 76, 248, 216, 24, PulseA + 0.5f);
    } else if (BreedResultFor(*parent, u) == 0) {
      RemapRect(f, f, c.x, c.y, c.width, c.height, DarkenTable(2));
    }
  }
}

int RosterFrame(int) {
  RosterState& r = g_roster;
  PanelContext& panels = Panels();
  if (panels.highlightTimer > 0) --panels.highlightTimer;
  PaintRoster();
  StepFocus(r.focus);
  DrawFocus(r.focus, PulseB, FrameSurface);
  int clicked = -1;
  const int phase = UpdateHotSpots(r.list, &clicked, FrameSurface, Input.mouseX, Input.mouseY,
                                   (InputHeld & kInputLeftButton) != 0, AnimTicks);
  // A moved mouse over a spot takes both the focus and the hover; otherwise the keyboard focus is
  // the one shown.
  const bool moved = Input.mouseX != r.lastMouseX || Input.mouseY != r.lastMouseY;
  r.lastMouseX = Input.mouseX, r.lastMouseY = Input.mouseY;
  if (moved && clicked >= 0 && phase != kPhaseChosen) r.focus.index = clicked;
  r.hovered = moved && clicked >= 0 ? clicked : r.focus.index;

  // While pairing, the right button or Escape cancels the pairing instead of closing the screen.
  if (r.pairing && (Pressed(kInputRightButton) || Pressed(kInputEscape))) {
    EndPairing();
    return WaitInputRelease() == -1 ? -1 : 0;
  }
  const int i = ChosenEntry(clicked, phase);
  if (i == -1) return 0;
  if (i == -2) return Close();
  if (i == kRosterClose) {
    if (!r.pairing) return Close();
    EndPairing();
    return 0;
  }
  PlayEffect(3);
  ResetHotSpots(r.list);
  if (i == kSortButton) {
    // The order cycles 0, 1, 2, 0, and the current list is sorted again without collecting anew.
    State().RosterSortOrder = static_cast<uint8_t>((State().RosterSortOrder + 1) % 3);
    BuildRoster(false);
  } else if (i >= r.count) {
    if (Recruit(i) == -1) return -1;
  } else {
    const int result = MonsterChosen(UnitById(r.items[i].slot));
    if (result == -1) return -1;
    // A unit picked for placement ends the loop with 1 so that OpenRoster can hand it out.
    if (r.placing >= 0) return 1;
  }
  // The list may have grown or shrunk: the first empty cell moves.
  SetUpRosterSpots();
  ComposeRoster();
  ClearInput();
  return 0;
}

int OpenRoster(int* unitOut) {
  RosterState& r = g_roster;
  GameState& s = State();
  PlayEffect(22);
  StartMusic(kRosterMusic);
  s.ProgressFlags &= ~(ProgressCanTrain | ProgressLevelCap);
  r.pairing = 0;
  r.placing = -1;
  r.hovered = -1;
  r.lastMouseX = Input.mouseX, r.lastMouseY = Input.mouseY;
  *unitOut = 0;
  Panels() = {40, false, 0};
  BuildRoster(true);
  if (ResetFocus(r.focus, kRosterColumns, kRosterColumns) == -1) return -1;
  SetUpRosterSpots();
  for (int n = 0; n < kRosterSpots; ++n) r.focus.cells[n] = &r.spots[n];
  ComposeRoster();
  r.focus.index = 0;
  PlayEffect(9);
  if (Dissolve3x3(FrameSurface, BackdropBuffer, 60) == -1) return -1;

  int notice = 0;
  // At most one pending notice shows per opening, with level-up ahead of breeding. Each is moved
  // from due to shown so it never repeats.
  if ((s.ProgressFlags & ProgressLevelUpDue) && !(s.ProgressFlags & ProgressLevelUpShown)) {
    s.ProgressFlags = (s.ProgressFlags & ~ProgressLevelUpDue) | ProgressLevelUpShown;
    notice = 325;
  } else if ((s.ProgressFlags & ProgressBreedingDue) && !(s.ProgressFlags & ProgressBreedingShown)) {
    s.ProgressFlags = (s.ProgressFlags & ~ProgressBreedingDue) | ProgressBreedingShown;
    notice = 324;
  }
  if (notice) {
    PlayEffect(25);
    DarkenSurface(FrameSurface, 3);
    if (ShowNotice(GetText(GameText, notice), 0, 0, 300) == -1) return -1;
    ComposeRoster();
  }

  const int result = RunFrameLoop("roster", RosterFrame, CurrentRate());
  Panels().pairing = false;
  if (result == -1) return -1;
  // On any exit that does not close the window, the level-up mark is cleared from every non-hero
  // unit.
  for (int id = 1; id < kUnitSlots; ++id)
    if (!IsHero(UnitById(id))) UnitById(id).flags &= ~FlagLevelled;
  s.ProgressFlags &= ~(ProgressCanTrain | ProgressLevelCap);
  // Placement leaves without the soften, the music change or the BuildTool reset.
  if (r.placing >= 0) {
    *unitOut = r.placing;
    return WaitInputRelease() == -1 ? -1 : 0;
  }
  SoftenRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight);
  if (PresentPlain() == -1 || WaitInputRelease() == -1) return -1;
  SelectDungeonMusic();
  s.BuildTool = 0;
  return 1;
}
