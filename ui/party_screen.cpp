/*
 * Shows one group's members as hero panels with their figures, a team-force total, a legend and a
 * close button. OpenPartyScreen builds the hot spots and focus cells and calls Compose, which
 * paints the still background once into BackdropBuffer. Each PartyScreenFrame copies that
 * background to FrameSurface, draws the animated figures, and takes keyboard focus and mouse
 * choices. Choosing a member opens ShowHeroDetail and then rebuilds the background. When the loop
 * ends, the levelled flag is cleared from every hero.
 */
#include "ui/party_screen.h"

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
#include "sim/renown.h"
#include "text/alpha_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/dungeon_screen.h"
#include "ui/hero_panels.h"
#include "ui/highlights.h"
#include "ui/panels.h"
#include "ui/presentation.h"
#include "ui/transitions.h"
#include "ui/unit_panels.h"

namespace {
// Index of the close button in spots and focus cells, after the member slots. The entry after it
// is left zeroed.
constexpr int kClose = 8;
constexpr int kCloseCell = 51, kPartyFlagBase = 45, kLegendCellA = 16, kLegendCellB = 17;
constexpr Rect kCloseRect = {370, 356, 220, 50};

PartyScreenState g_party;

// Slots at or past the group's count give 0, which callers read as empty.
int MemberId(int i) {
  const Group& g = GroupById(g_party.group);
  return i < GroupCount(g) ? g.members[i] : 0;
}

void Compose() {
  const Surface& b = BackdropBuffer;
  DrawDungeonScreen(b, false, false);
  SoftenRect(b, 0, 0, kScreenWidth, kScreenHeight);
  DarkenSurface(b, 3);
  int force = 0;
  for (int i = 0; i < kGroupMembers; ++i) {
    const Rect r = PartyMemberRect(i);
    // A fixed shadow for each member panel: 3-pixel bodies through table 4 and 1-pixel outer lines
    // through table 5.
    RemapRect(b, b, r.x + 460, r.y + 4, 3, 60, DarkenTable(4));
    RemapRect(b, b, r.x + 4, r.y + 64, 459, 3, DarkenTable(4));
    RemapRect(b, b, r.x + 463, r.y + 4, 1, 63, DarkenTable(5));
    RemapRect(b, b, r.x + 4, r.y + 67, 460, 1, DarkenTable(5));
    const int id = MemberId(i);
    DrawHeroPanel(b, r.x, r.y, id, false);
    // Only living members, with hp above 0, add to the team force.
    if (id && UnitById(id).hp > 0) force += UnitForce(UnitById(id));
  }
  DrawForcePanel(b, 350, 448, "Team Force", force, 0x3F26);
  DrawCell(MainSheet, b, b, kCloseRect.x, kCloseRect.y, kCloseCell);
  DrawPartyLegend(b);
}

void DrawMembers() {
  const Surface& f = FrameSurface;
  const Group& g = GroupById(g_party.group);
  for (int i = 0; i < kGroupMembers; ++i) {
    const int id = MemberId(i);
    if (!id) continue;
    const Unit& u = UnitById(id);
    const Rect r = PartyMemberRect(i);
    // The hovered member stands still, and the others walk.
    DrawCell(UnitSheet, f, f, r.x - 4, r.y - 1, g_party.hovered == i ? StillFigureCell(u.kind) : WalkingFigureCell(u));
    // Only the first member carries the flag, bobbing with Phase16. Its cell is kPartyFlagBase
    // plus the group's slot, so slot 2 gives cell 47.
    if (i == 0) DrawCell(MainSheet, f, f, r.x + 18, r.y - Phase16 / 2 - 6, kPartyFlagBase + GroupSlotInParent(g));
    if (u.flags & FlagLevelled) DrawNewHighlight(f, r.x, r.y);
  }
}

// Returns 1 to end the frame loop, or -1 when presenting reports the window closed.
int Close() {
  PlayEffect(1);
  SoftenRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight);
  return PresentPlain() == -1 ? -1 : 1;
}
}  // namespace

PartyScreenState& PartyScreen() { return g_party; }

void DrawPartyLegend(const Surface& target) {
  DrawFramedPanel(target, 160, 422, 640, 98, 0x31EA, 0x1041, true);
  DrawCell(MainSheet, target, target, 172, 430, kLegendCellA);
  DrawTextShadowed(target, 202, 433, -1, GetText(GameText, 122), kAlignLeft, 0, 0);
  DrawCell(MainSheet, target, target, 172, 474, kLegendCellB);
  DrawTextShadowed(target, 202, 477, -1, GetText(GameText, 123), kAlignLeft, 0, 0);
}

// Two columns at x 12 and 488, with rows 76 apart from y 40. For example, i 3 gives (488, 116).
Rect PartyMemberRect(int i) { return {i % 2 ? 488 : 12, 40 + 76 * (i / 2), kHeroPanelWidth, kHeroPanelHeight}; }

int PartyScreenFrame(int) {
  PanelContext& panels = Panels();
  // Counts down the 40 frames set on opening.
  if (panels.highlightTimer > 0) --panels.highlightTimer;
  CopyScreen(FrameSurface, BackdropBuffer);
  DrawMembers();
  // Right button or Escape closes before any focus or hot-spot handling.
  if (InputHeld & (kInputRightButton | kInputEscape)) return Close();
  StepFocus(g_party.focus);
  DrawFocus(g_party.focus, PulseB * 0.5f, FrameSurface);
  int chosen = -1;
  // Enter or Space picks the focused cell if it is usable. With no focus yet, it only places the
  // focus.
  if (InputHeld & (kInputEnter | kInputSpace)) {
    if (FocusUsable(g_party.focus)) chosen = g_party.focus.index;
    else if (g_party.focus.index < 0) PlaceFocus(g_party.focus);
  }
  int index = -1;
  const int phase = UpdateHotSpots(g_party.list, &index, FrameSurface, Input.mouseX, Input.mouseY,
                                   (InputHeld & kInputLeftButton) != 0, AnimTicks);
  // The pointer takes the focus only when it reaches a different spot, so a still pointer doesn't
  // undo keyboard moves.
  if (index >= 0 && index != g_party.hovered) g_party.focus.index = index;
  g_party.hovered = index >= 0 ? index : g_party.focus.index;
  if (phase == kPhaseChosen) chosen = index;
  if (chosen < 0) return 0;
  if (chosen == kClose) return Close();
  PlayEffect(3);
  const int id = MemberId(chosen);
  // Choosing an empty slot only resets the hot spots.
  if (id) {
    if (ShowHeroDetail(UnitById(id), false) == -1) return -1;
    // The background is rebuilt before the next frame copies it.
    Compose();
  }
  ResetHotSpots(g_party.list);
  return 0;
}

int OpenPartyScreen(int group) {
  g_party.group = group;
  g_party.hovered = -1;
  Panels().highlightTimer = 40;
  PlayEffect(22);
  if (ResetFocus(g_party.focus, 2, 5) == -1) return -1;
  const int count = GroupCount(GroupById(group));
  for (int i = 0; i < kGroupMembers; ++i) {
    const Rect r = PartyMemberRect(i);
    // Slots past the group's count are disabled, so they can't be hovered or chosen.
    g_party.spots[i] = {i < count ? kHotSpotNormal : kHotSpotDisabled, r.x, r.y, r.width, r.height, DrawRowHighlight, 0};
    g_party.focus.cells[i] = &g_party.spots[i];
  }
  g_party.spots[kClose] = {kHotSpotNormal, kCloseRect.x, kCloseRect.y, kCloseRect.width, kCloseRect.height,
                           DrawExtraButtonHighlight, 0};
  g_party.spots[kClose + 1] = {};
  g_party.focus.cells[kClose] = &g_party.spots[kClose];
  g_party.list = {g_party.spots, -1, kPhaseIdle};
  Compose();
  PlayEffect(9);
  if (Dissolve3x3(FrameSurface, BackdropBuffer, 60) == -1) return -1;
  if (RunFrameLoop("party", PartyScreenFrame, CurrentRate()) == -1) return -1;
  // Waits for input to be released before returning, so the held input doesn't reach the next
  // screen.
  if (WaitInputRelease() == -1) return -1;
  for (int id = 1; id < kUnitSlots; ++id)
    if (IsHero(UnitById(id))) UnitById(id).flags &= ~FlagLevelled;
  return 0;
}
