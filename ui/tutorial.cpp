/*
 * Steps a guided tutorial through TutorialStep. RunOpening offers the tutorial or shows one of the
 * later hints. TutorialFrame, called each frame, draws the bobbing hand or caption for the current
 * step; once the game meets that step's condition, it shows the step's notices and moves the step
 * on. TutorialCommandFilter can hold back a command at steps 1 and 2. Each step change goes
 * through SetStep, and Finish sets the done flag that TutorialFrame and TutorialCommandFilter
 * check first. Notices run inside a GuideBusy scope, and each sequence returns -1 once the window
 * closes.
 */
#include "ui/tutorial.h"

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "render/renderer.h"
#include "render/vh.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "sim/effects.h"
#include "sim/path.h"
#include "text/text_table.h"
#include "ui/dungeon_layout.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"
#include "ui/hints.h"
#include "ui/message_dialog.h"
#include "ui/panels.h"
#include "ui/party_screen.h"
#include "ui/presentation.h"

namespace {
constexpr int kGuideSound = 25, kDoneSound = 3, kRefusedSound = 18;
constexpr int kFreeBoxX = 19, kFreeBoxY = 13;
constexpr int kBoxKind = 3;
constexpr int kMonsterTool = 6, kBoxTool = 7, kStairsTool = 10;

GameState& S() { return State(); }
bool TimeStopped() { return Run().GameSpeed == 0; }

// Every step change reapplies which commands are available.
void SetStep(int step) {
  S().TutorialStep = static_cast<uint8_t>(step);
  ApplyCommandAvailability();
}

void Finish() {
  S().ProgressFlags |= ProgressTutorialDone;
  ApplyCommandAvailability();
}

// The illustration of a dug path, centred above the notice that follows.
void DrawTutorialPicture() {
  // Draws nothing when the picture fails to load.
  if (LoadTutorialPicture() != 0) return;
  const PictureVH& picture = ScenePictures[2];
  DrawPicture(picture, FrameSurface, FrameSurface, (kScreenWidth - picture.width) / 2, 60);
}

// "Draw, spotlight a command, point at it, explain."
int PointAt(int command, bool mirrored, int handX, int handY, int entry, int dx, int dy, int waitMs) {
  PlayEffect(kGuideSound);
  DrawGuideScreen();
  // A negative command skips the spotlight, which is used for pointing at the status panels.
  if (command >= 0) SpotlightCommand(command);
  if (mirrored) DrawMirroredHand(handX, handY);
  else DrawHand(handX, handY);
  return GuideNotice(entry, dx, dy, waitMs);
}

// "Draw, explain" with nothing to point at.
int Explain(int entry, int dx, int dy, int waitMs) {
  PlayEffect(kGuideSound);
  DrawGuideScreen();
  return GuideNotice(entry, dx, dy, waitMs);
}

int FloorZeroCount(int which) { return S().FloorCounters[0][which]; }

// Boxes count towards the treasure worth only once they are built.
int FinishedBoxesOnFloorZero() {
  int n = 0;
  for (const Installation& inst : S().Installations)
    n += inst.type == InstallationBox && inst.floor == 0 && inst.progress >= kBuildFinished;
  return n;
}

// --- The new dungeon's offer ------------------------------------------------------
int OfferTutorial() {
  GameState& s = S();
  PlayEffect(6);
  const int answer = ShowMessage(0, 0, GetText(GameText, 296), kButtonsYesNo, kBackdropFadeDark, 3, 3,
                                 kMessageBarYellow, kMessageBandYellow);
  if (answer == -1) return -1;
  // Answer 1 is No: the tutorial is marked done at step 100 and tool 9 is chosen.
  if (answer == 1) {
    s.TutorialStep = 100;
    Finish();
    s.BuildTool = 9;
    return 0;
  }
  // No tool until the tutorial asks for the terrain tool: choosing it while
  // it is already chosen would turn digging into raising.
  s.BuildTool = 0;
  RefreshBackground();
  const GuideBusy busy;
  PlayEffect(kGuideSound);
  DrawGuideScreen();
  DrawHand(691, 140);
  if (GuideNotice(297, 100, -60, 500) == -1) return -1;
  // A box is placed free at (19, 13) on floor 0; when PlaceTreasureBox returns a nonzero index,
  // that box's progress is set to 10000 at once.
  const int box = PlaceTreasureBox(kFreeBoxX, kFreeBoxY, 0);
  if (box) s.Installations[box].progress = 10000;
  // The dungeon is recounted and redrawn so the new box is on screen before the next notice.
  RecountDungeon();
  RefreshBackground();
  DrawGuideScreen();
  if (PresentPlain() == -1) return -1;
  PlayEffect(kGuideSound);
  DrawMirroredHand(466, 230);
  if (GuideNotice(298, 0, 64, 300) == -1) return -1;
  DrawGuideScreen();
  PlayEffect(kGuideSound);
  DrawMirroredHand(580, 438);
  if (GuideNotice(299, 50, 124, 200) == -1) return -1;
  // Step 1 waits in TutorialCommandFilter for the terrain command.
  SetStep(1);
  return 0;
}

int CompletionHint() {
  // The flag is set first, so the hint is shown once even if the window closes during it.
  S().ProgressFlags |= ProgressCompletionHint;
  const GuideBusy busy;
  if (PointAt(CommandSpeed, false, 644, 38, 326, 120, -160, 300) == -1) return -1;
  if (PointAt(CommandOptions, false, 892, 52, 327, 140, -140, 200) == -1) return -1;
  PlayEffect(kDoneSound);
  return 0;
}

int FloorHint() {
  S().ProgressFlags |= ProgressFloorHint;
  const GuideBusy busy;
  ShowFloor(0);
  RefreshBackground();
  if (PointAt(CommandFloor0, false, 70, 130, 328, -50, -60, 300) == -1) return -1;
  PlayEffect(kDoneSound);
  return 0;
}

// --- The steps that the simulation or the player's building move on ----------------
int FirstHeroArrived() {
  const GuideBusy busy;
  PlayEffect(kGuideSound);
  DrawGuideScreen();
  SpotlightCommand(CommandParty0);
  DrawMirroredHand(895, 67);
  DrawHand(884, 130);
  DrawPartyLegend(FrameSurface);
  if (GuideNotice(303, 100, -80, 500) == -1) return -1;
  SetStep(5);
  return 0;
}

int FirstHeroLeft() {
  const GuideBusy busy;
  PlayEffect(kGuideSound);
  StartCounterFlash(CounterRenown, true);
  // The renown counter flashes while its panel is spotlighted.
  Run().CounterFlash[CounterRenown].timer = 5;
  DrawGuideScreen();
  Spotlight(kStatusPanelB);
  DrawHand(104, 22);
  if (GuideNotice(304, -80, -120, 500) == -1) return -1;
  SetStep(7);
  // Step 7 is set before the pointer notice, so TutorialFrame then waits for the monster tool.
  return PointAt(CommandMonster, true, 86, 440, 305, -130, 140, 300);
}

int MonsterChosen() {
  const GuideBusy busy;
  PlayEffect(kGuideSound);
  if (GuideNotice(306, 0, 40, 300) == -1) return -1;
  SetStep(8);
  return 0;
}

int MonsterPlaced() {
  const GuideBusy busy;
  SetStep(9);
  return PointAt(CommandTerrain, true, 580, 440, 313, 50, 130, 200);
}

int FirstKill() {
  const GuideBusy busy;
  PlayEffect(kGuideSound);
  if (GuideNotice(307, 0, 30, 400) == -1) return -1;
  PlayEffect(kGuideSound);
  DrawGuideScreen();
  if (GuideNotice(308, 0, 30, 300) == -1) return -1;
  SetStep(11);
  return PointAt(CommandBox, true, 210, 440, 309, -100, 140, 300);
}

int SecondBoxPlaced() {
  const GuideBusy busy;
  SetStep(12);
  if (PointAt(-1, false, 104, 46, 310, 0, 0, 300) == -1) return -1;
  // The paired calls toggle the music around the two status-panel notices.
  ToggleMusicIfLoaded();
  PlayEffect(kGuideSound);
  DrawGuideScreen();
  Spotlight(kStatusPanelA);
  DrawHand(104, 46);
  if (GuideNotice(311, -100, -140, 300) == -1) return -1;
  PlayEffect(kGuideSound);
  DrawGuideScreen();
  Spotlight(kStatusPanelA);
  DrawHand(104, 30);
  if (GuideNotice(312, -100, -140, 200) == -1) return -1;
  ToggleMusicIfLoaded();
  return PointAt(-1, false, 794, 50, 314, 80, -140, 200);
}

int RenownPassed1000() {
  const GuideBusy busy;
  PlaySoundFile("DATA\\ca_hv.ogg");
  SetStep(13);
  return PointAt(CommandStairs, true, 704, 440, 316, 70, 130, 300);
}

int FloorOneOpened() {
  const GuideBusy busy;
  SetStep(14);
  return PointAt(CommandFloor0 + 1, false, 80, 190, 317, -150, -40, 200);
}

int FloorOneShown() {
  const GuideBusy busy;
  SetStep(15);
  PlayEffect(kGuideSound);
  return GuideNotice(318, 0, 0, 300);
}

int RenownReached2000() {
  const GuideBusy busy;
  PlaySoundFile("DATA\\ca_hv.ogg");
  SetStep(16);
  if (PointAt(CommandTrap, true, 340, 440, 320, -70, 130, 300) == -1) return -1;
  ToggleMusicIfLoaded();
  if (Explain(321, 0, 0, 200) == -1) return -1;
  if (PointAt(CommandMenu, true, 830, 440, 322, 70, 130, 200) == -1) return -1;
  ToggleMusicIfLoaded();
  // Marks the tutorial done, which ends TutorialFrame's steps.
  Finish();
  return 0;
}

// Over the speed button while time is stopped.
void PointAtSpeed() {
  // Phase32 / 2 bobs the hand, which is drawn only while time is stopped.
  if (TimeStopped()) DrawHand(586, 48 - Phase32 / 2);
}
void BobMirroredHand(int x) { DrawMirroredHand(x, 440 + Phase32 / 2); }
}  // namespace

int RunOpening() {
  GameState& s = S();
  // Step 0 without the done flag is a new tutorial, so the tutorial is offered first.
  if (s.TutorialStep == 0 && !(s.ProgressFlags & ProgressTutorialDone)) return OfferTutorial();
  // A tutorial still running shows none of the hints.
  if (!(s.ProgressFlags & ProgressTutorialDone)) return 0;
  // Each hint is shown once, guarded by its progress flag.
  if ((s.CompletedBits & kCompletedBit) && !(s.ProgressFlags & ProgressCompletionHint)) return CompletionHint();
  const int force = TryForceHint();
  // A forced hint ends this call, with any -1 passed on; the floor hint waits for a later call.
  if (force != 0) return force == -1 ? -1 : 0;
  if (!(s.ProgressFlags & ProgressFloorHint)) return FloorHint();
  return 0;
}

int TutorialFrame() {
  const GameState& s = S();
  if (s.ProgressFlags & ProgressTutorialDone) return 0;
  switch (s.TutorialStep) {
    case 1: DrawMirroredHand(580, 434 + Phase16); return 0;
    case 2:
      DrawHand(580, 40 - Phase32 / 2);
      DrawCaption(580, 70, GetText(GameText, 301));
      return 0;
    case 4: return FirstHeroArrived();
    case 6: return FirstHeroLeft();
    case 7:
      // Step 7 moves on as soon as the monster tool is chosen; until then the hand bobs over its
      // command.
      if (s.BuildTool == kMonsterTool) return MonsterChosen();
      BobMirroredHand(86);
      return 0;
    case 8:
      // Step 8 moves on once floor 0's counter 0 is above 0; until then the hand bobs only while
      // the monster tool isn't chosen.
      if (FloorZeroCount(0) > 0) return MonsterPlaced();
      if (s.BuildTool != kMonsterTool) BobMirroredHand(86);
      return 0;
    case 9: PointAtSpeed(); return 0;
    case 10: return FirstKill();
    case 11:
      // The worth goes up once the new box is built, and it is built while
      // time runs: the hand shows where time starts until then.
      if (FinishedBoxesOnFloorZero() > 1) return SecondBoxPlaced();
      if (FloorZeroCount(2) > 1) PointAtSpeed();
      else if (s.BuildTool != kBoxTool) BobMirroredHand(210);
      return 0;
    case 12:
      // Stopped time comes first and the hand points at speed. Only while time runs can renown
      // over 999 move the step on; otherwise caption 315 shows.
      if (TimeStopped()) PointAtSpeed();
      else if (s.Renown > 999) return RenownPassed1000();
      else DrawCaption(450, 62, GetText(GameText, 315));
      return 0;
    case 13:
      // FloorOneOpened sets step 14 and its 0 falls through, so the hand may still be drawn this
      // frame.
      if (FloorUnlocked(1) && FloorOneOpened() == -1) return -1;
      if (s.BuildTool != kStairsTool) BobMirroredHand(704);
      return 0;
    case 14:
      if (s.ShownFloor == 1) return FloorOneShown();
      DrawHand(80, 190 - Phase32 / 2);
      return 0;
    case 15:
      if (TimeStopped()) PointAtSpeed();
      else if (s.Renown >= 2000) return RenownReached2000();
      else DrawCaption(450, 62, GetText(GameText, 319));
      return 0;
    // Steps without a case, 3 and 5 among them, draw nothing here.
    default: return 0;
  }
}

// Returns 1 to let the command through, 0 to hold it back, and -1 when the window was closed.
int TutorialCommandFilter(int command) {
  GameState& s = S();
  if (s.ProgressFlags & ProgressTutorialDone) return 1;
  if (s.TutorialStep == 1 && command == CommandTerrain) {
    const GuideBusy busy;
    SetStep(2);
    ShowFloor(0);
    RefreshBackground();
    DrawGuideScreen();
    DrawTutorialPicture();
    PlayEffect(kGuideSound);
    return GuideNotice(300, 0, 120, 300) == -1 ? -1 : 1;
  }
  if (s.TutorialStep == 2 && command == CommandSpeed) {
    RebuildAllWalls();
    RecountDungeon();
    ShowFloor(0);
    // Searches from the entrance for the nearest kBoxKind cell; a nonzero x counts as found.
    int x = kEntranceX, y = kEntranceY;
    FindNearestKind(nullptr, &x, &y, kBoxKind);
    // With a box in reach, step 3 starts and time may run; otherwise notice 302 shows and the
    // speed command is held back.
    if (x != 0) {
      SetStep(3);
      return 1;
    }
    const GuideBusy busy;
    RefreshBackground();
    DrawGuideScreen();
    DrawTutorialPicture();
    PlayEffect(kRefusedSound);
    return GuideNotice(302, 0, 120, 200) == -1 ? -1 : 0;
  }
  return 1;
}
