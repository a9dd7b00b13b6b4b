/*
 * Shows one-time guide hints over the dungeon screen and supplies the hand and spotlight marks
 * they use. Each hint checks its progress flag, sets it, and holds a GuideBusy for as long as it
 * runs, so the exit-saving screen flag stays set. It then redraws the dungeon screen onto the
 * frame surface, darkens around a target, places the hand and waits on a notice.
 */
#include "ui/hints.h"

#include "dungeon/game_state.h"
#include "render/cell_draw.h"
#include "render/renderer.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "sim/renown.h"
#include "text/text_table.h"
#include "ui/dungeon_layout.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"
#include "ui/notice.h"
#include "ui/panels.h"

namespace {
constexpr int kHandCell = 2;
constexpr int kForceHintThreshold = 1300;
constexpr int kGuideSound = 25, kDoneSound = 3;
}  // namespace

void DrawHand(int x, int y) { DrawCell(MainSheet, FrameSurface, FrameSurface, x, y, kHandCell); }
void DrawMirroredHand(int x, int y) {
  DrawCellMirroredSoft(MainSheet, FrameSurface, FrameSurface, x, y, kHandCell);
}

void Spotlight(const Rect& keep) { DarkenOutside(FrameSurface, keep, 3); }
// The command selects its rectangle from kDungeonCommandRects.
void SpotlightCommand(int command) { Spotlight(kDungeonCommandRects[command]); }
void DrawGuideScreen() { DrawDungeonScreen(FrameSurface, false, false); }

int GuideNotice(int entry, int dx, int dy, int waitMs) {
  // Any result other than -1 becomes 0.
  return ShowNotice(GetText(GameText, entry), dx, dy, waitMs) == -1 ? -1 : 0;
}

// The guard remembers whether the flag was already set, so a nested guard leaves an outer guard's
// flag in place.
GuideBusy::GuideBusy() : wasBusy_((ScreenFlags & kScreenExitSaving) != 0) { ScreenFlags |= kScreenExitSaving; }
GuideBusy::~GuideBusy() {
  if (!wasBusy_) ScreenFlags &= ~kScreenExitSaving;
}

int TryForceHint() {
  GameState& s = State();
  // This hint shows only after the tutorial, and only once.
  if ((s.ProgressFlags & ProgressForceHint) || !(s.ProgressFlags & ProgressTutorialDone)) return 0;
  if (SideForce(0, 0) < kForceHintThreshold) return 0;
  // The flag is set before the notice, so a -1 from a closed window still counts the hint as
  // shown.
  s.ProgressFlags |= ProgressForceHint;
  const GuideBusy busy;
  PlayEffect(kGuideSound);
  // Floor 0 is shown and the background refreshed before the screen is drawn.
  ShowFloor(0);
  RefreshBackground();
  DrawGuideScreen();
  SpotlightCommand(CommandFloorUp);
  DrawHand(462, 56);
  if (GuideNotice(350, 0, -130, 300) == -1) return -1;
  PlayEffect(kDoneSound);
  return 1;
}

int HintsAfterSimulation() {
  GameState& s = State();
  if ((s.ProgressFlags & ProgressCanTrain) && !(s.ProgressFlags & ProgressTrainingHint)) {
    s.ProgressFlags |= ProgressTrainingHint;
    const GuideBusy busy;
    PlayEffect(kGuideSound);
    DrawGuideScreen();
    SpotlightCommand(CommandMonster);
    DrawMirroredHand(86, 440);
    if (GuideNotice(323, -150, 140, 300) == -1) return -1;
  }
  // Both hints can show in the same call, the training hint first; a -1 from the first returns
  // before the second is checked.
  if (s.Funds == 0 && !(s.ProgressFlags & ProgressNoFundsHint)) {
    s.ProgressFlags |= ProgressNoFundsHint;
    const GuideBusy busy;
    PlayEffect(kGuideSound);
    DrawGuideScreen();
    DimDungeonView(FrameSurface);
    DrawHand(236, 47);
    if (GuideNotice(330, 0, -160, 300) == -1) return -1;
  }
  return 0;
}
