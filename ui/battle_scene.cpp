/*
 * Runs the daily monster battle, from the floor-0 button until the dungeon comes back. StartBattle
 * checks the conditions and the server day against the last recorded battle day, then asks for
 * confirmation. It records the day and saves before handing over to Battle, which enters battle
 * mode and runs StageLoop. Each stage runs a frame loop driven by BattleFrame until the monster
 * army's force reaches zero. BattleFrame handles unit clicks, simulation steps and the command
 * bar, and sends each chosen command through BattleCommand. g_playerDifficulty is set on entry so
 * the options screen can show the player's difficulty while the fight uses the stage's.
 */
#include "ui/battle_scene.h"

#include <memory>

#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/units.h"
#include "online/day_check.h"
#include "platform/kit.h"
#include "render/area.h"
#include "render/cell_draw.h"
#include "render/geometry.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/options.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "sim/battle.h"
#include "sim/effects.h"
#include "text/alpha_text.h"
#include "text/font.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"
#include "ui/hero_panels.h"
#include "ui/message_dialog.h"
#include "ui/notice.h"
#include "ui/options_screen.h"
#include "ui/panels.h"
#include "ui/picture_wait.h"
#include "ui/presentation.h"
#include "ui/score_screen.h"
#include "ui/simulation_frame.h"
#include "ui/transitions.h"
#include "ui/unit_panels.h"

namespace {

// The player's difficulty while a battle fights at the stage's.
int g_playerDifficulty = 0;

// The band of the stage announcements and its pictures in main.v12.
constexpr Rect kAnnouncementBand = {0, 328, 960, 45};
// Cells of MainSheet drawn by Announce at (208, 328): the won picture, the lost picture, and the
// one StageLost uses instead when RecordBestStage reports a new best.
constexpr int kCellStageWon = 135, kCellStageLost = 136, kCellNewBest = 137;
constexpr int kStageNumberStyle = 13;
// In microseconds, so a 1.7 second hold after the stage-won announcement before NextStage runs.
constexpr int64_t kStageWonPauseUs = 1700000;
// "Data2\title.ogg", made the music choice so that the dungeon's comes back
// after the battle and the options restart this one.
constexpr int kBattleMusic = 0;

// True only when the tutorial is done, neither boss flag is set, and at least one live unit lacks
// FlagHero. The scan starts at id 1 and stops below the lower of UnitHighWater and kUnitSlots, so
// slot 0 is never counted.
bool BattleAllowed() {
  const GameState& s = State();
  if (!(s.ProgressFlags & ProgressTutorialDone)) return false;
  if (s.BossFlags & (BossGenreiAbout | BossSpirialAbout)) return false;
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id)
    if (s.UnitTable[id].id && !(s.UnitTable[id].flags & FlagHero)) return true;
  return false;
}

// Every answer except -1 (window closed) becomes 0, so callers only tell closing from going on.
[[nodiscard]] int Tell(int entry) {
  const int r = ShowMessage(0, 0, GetText(GameText, entry), kButtonsOk, kBackdropAsIs, 3, 1, kMessageBarYellow,
                            kMessageBandYellow);
  return r == -1 ? -1 : 0;
}

// Used before the server day check and before the save, so the screen shows the wait banner while
// they run.
[[nodiscard]] int PresentBanner() {
  DrawBanner(FrameSurface, PleaseWaitText());
  return PresentPlain();
}

// The announcement over the band: a picture of main.v12 and a stage number,
// dissolved in from BackdropBuffer.
[[nodiscard]] int Announce(int cell, int numberX, int number) {
  // The current frame is copied first, so the dissolve changes only the picture and the number.
  CopyScreen(BackdropBuffer, FrameSurface);
  DrawCell(MainSheet, BackdropBuffer, BackdropBuffer, 208, 328, cell);
  DrawNumber(BackdropBuffer, BackdropBuffer, numberX, 331, number, kStageNumberStyle, 0, 0, 0, 1.0f);
  return Dissolve3x3(FrameSurface, BackdropBuffer, 25);
}

// The monsters lost: the stage reached (a new best stands out) shown until a
// click. The dungeon is given back before the wait, so the save of a new best
// never holds the battle field.
[[nodiscard]] int StageLost(const BattleBackup& backup) {
  StopMusic();
  const int stage = Run().BattleStage;
  // The result is taken once and picks the picture, the sound and whether a save follows.
  const bool best = RecordBestStage();
  if (Announce(best ? kCellNewBest : kCellStageLost, 549, stage) == -1) return -1;
  PlaySoundFile(best ? "DATA\\war_win.ogg" : "DATA\\war_lose.ogg");
  LeaveBattleMode(backup);
  // LeaveBattleMode has given the dungeon back, so the exit-save block that StartBattle set can be
  // lifted before any save.
  ScreenFlags &= ~kScreenExitSaving;
  if (best) SaveToSlotWithTicker();
  // The announced screen becomes the picture RunPictureWait holds until a click.
  CopyScreen(BackdropBuffer, FrameSurface);
  PictureSurface = BackdropBuffer;
  PlayEffect(7);
  if (RunPictureWait() == -1) return -1;
  PlaySoundFile("DATA\\moon_eye.ogg");
  PlayEffect(17);
  return FadeToBlack(FrameSurface, 25);
}

// The two ToggleMusicIfLoaded calls bracket the announcement and the pause, so the music is
// toggled back before the next stage. The number shown is BattleStage + 1: after stage 3 the band
// reads 4.
[[nodiscard]] int StageWon() {
  ToggleMusicIfLoaded();
  if (Announce(kCellStageWon, 496, Run().BattleStage + 1) == -1) return -1;
  PlayEffect(68);
  KitSleepUs(kStageWonPauseUs);
  ToggleMusicIfLoaded();
  return NextStage();
}

// Stage after stage until the monsters lose: 0, or -1 when the window closed.
[[nodiscard]] int StageLoop(const BattleBackup& backup) {
  GameState& s = State();
  for (;;) {
    BeginStage();
    PlayEffect(11);
    DrawDungeonScreen(BackdropBuffer, true, false);
    if (WipeReveal(FrameSurface) == -1) return -1;
    // The flag is set after the notice, so the explanation shows in one stage only, and not again
    // while the flag stays in the game state.
    if (!(s.ProgressFlags & ProgressBattleExplained)) {
      PlayEffect(25);
      if (ShowNotice(GetText(GameText, 349), 0, 0, 300) == -1) return -1;
      PlayEffect(19);
      s.ProgressFlags |= ProgressBattleExplained;
    }
    // BattleFrame ends the loop with 1 once StageOver reports it; only -1 ends the battle here.
    if (RunFrameLoop("battle", BattleFrame, CurrentRate()) == -1) return -1;
    DrawDungeonScreen(FrameSurface, false, false);
    BlendRect(FrameSurface, kAnnouncementBand.x, kAnnouncementBand.y, kAnnouncementBand.width,
              kAnnouncementBand.height, 8, 48, 0, 0.8f);
    // A force of zero or below means the monsters lost. Every other end counts as a won stage, and
    // the loop starts the next one.
    if (Run().MonsterArmyForce <= 0) return StageLost(backup);
    if (StageWon() == -1) return -1;
  }
}

// The dungeon screen again, revealed from a work copy.
[[nodiscard]] int RestoreDungeonScreen() {
  // Command availability goes back to the dungeon's, and the carve limits are jittered by
  // KitRandom. GameSpeed 0 leaves time stopped on the returned screen.
  ApplyCommandAvailability();
  SetCarveLimits(70 + KitRandom(2), KitRandom(2) - 130);
  Run().GameSpeed = 0;
  RefreshBackground();
  DrawDungeonScreen(BackdropBuffer, true, false);
  PlaySoundFile("DATA\\change.ogg");
  if (MirroredBlockReveal(FrameSurface, BackdropBuffer) == -1) return -1;
  SelectDungeonMusic();
  return 0;
}

[[nodiscard]] int Battle() {
  // The backup owns what LeaveBattleMode needs and lives until Battle returns. A null backup ends
  // with -1 before anything changes.
  std::unique_ptr<BattleBackup> backup = EnterBattleMode();
  if (!backup) return -1;
  // Kept before any options screen can touch the flags, so BattleCommand can show it.
  g_playerDifficulty = backup->difficulty;
  ApplyCommandAvailability();
  StartMusic(kBattleMusic);
  Run().GameSpeed = 1;
  // On -1 from either step, RestoreDungeonScreen is skipped.
  if (StartBattleField() == -1 || StageLoop(*backup) == -1) return -1;
  return RestoreDungeonScreen();
}

// The speed button: faster up to the last step, then time stops.
void StepSpeed() {
  RunState& run = Run();
  PlayEffect(3);
  if (run.GameSpeed >= run.SpeedSteps) {
    run.GameSpeed = 0;
    return;
  }
  if (run.GameSpeed == 0) RefreshBackground();
  ++run.GameSpeed;
}

[[nodiscard]] int BattleCommand(int command) {
  switch (command) {
    case CommandSpeed: StepSpeed(); return 0;
    case CommandHelp:
      PlayEffect(22);
      // The briefing is raised 50 pixels. It then stays as the picture until a click.
      if (ShowBattleBriefing(-50) == -1) return -1;
      PlayEffect(19);
      CopyScreen(BackdropBuffer, FrameSurface);
      PictureSurface = BackdropBuffer;
      if (RunPictureWait() == -1) return -1;
      PlayEffect(2);
      return 0;
    case CommandStatus: return ShowScoreScreen();
    case CommandOptions: {
      // The screen shows, and stores, the player's difficulty rather than the
      // stage's; the stage's comes back for the fight.
      const int stage = OptionDifficulty(Options.optionFlags);
      Options.optionFlags = WithDifficulty(Options.optionFlags, g_playerDifficulty);
      SoftenRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight);
      const int r = RunOptions(kOptionsBattle);
      // Only the difficulty field is put back to the stage's. Other option bits changed in the
      // screen keep their new values.
      Options.optionFlags = WithDifficulty(Options.optionFlags, stage);
      return r;
    }
    default: return 0;
  }
}

}  // namespace

// The whole briefing is built on BackdropBuffer before the cross-fade. The panel is 700×250 at
// (130, 145 + dy), and text starts 16 pixels inside. With dy -100 the panel's top sits at 45.
int ShowBattleBriefing(int dy) {
  PlayEffect(9);
  DrawDungeonScreen(BackdropBuffer, false, false);
  SoftenRect(BackdropBuffer, 0, 0, kScreenWidth, kScreenHeight);
  DarkenSurface(BackdropBuffer, 3);
  DrawTiledPanel(BackdropBuffer, 130, dy + 145, 700, 250);
  DrawTextWrapped(TextFonts[1], BackdropBuffer, BackdropBuffer, 146, dy + 161, 674, GetText(GameText, 348), 22);
  return BlindsCrossFade(BackdropBuffer, 0.25f, 25);
}

int StartBattle() {
  GameState& s = State();
  PlayEffect(3);
  // Each refusal plays effect 18 and returns 0 after its message, or -1 if the window was closed.
  if (!BattleAllowed()) {
    PlayEffect(18);
    return Tell(345);
  }
  if (PresentBanner() == -1) return -1;
  int32_t day = 0;
  // A nonzero result means no day was obtained. The battle is refused with a notice rather than an
  // error.
  if (BattleDay(&day) != 0) {
    PlayEffect(18);
    return ShowNotice(GetText(GameText, 382), 0, 0, 0) == -1 ? -1 : 0;
  }
  // The day is compared as unsigned with the stored stat. The same day as the last battle refuses.
  if (static_cast<uint32_t>(day) == s.Stats[StatBattleDay]) {
    PlayEffect(18);
    return Tell(346);
  }
  if (ShowBattleBriefing(-100) == -1) return -1;
  PlayEffect(6);
  const int answer = ShowMessage(0, 130, GetText(GameText, 347), kButtonsOkCancel, kBackdropAsIs, 3, 1,
                                 kMessageBarYellow, kMessageBandYellow);
  // Cancel returns 0 with nothing changed; only a closed window gives -1.
  if (answer != 0) return answer == -1 ? -1 : 0;

  // The exit save stays away while floor 0 holds the battle field.
  ScreenFlags |= kScreenExitSaving;
  DrawDungeonScreen(FrameSurface, false, false);
  DarkenSurface(FrameSurface, 3);
  StopMusic();
  if (PresentBanner() == -1) return -1;
  // The day is stored and saved before the battle begins, so it counts as used even if the battle
  // is cut short.
  s.Stats[StatBattleDay] = static_cast<uint32_t>(day);
  SaveToSlotWithTicker();
  return Battle();
}

int BattleFrame(int) {
  RunState& run = Run();
  DungeonScreenState& d = DungeonScreen();
  // A click on a unit in the map view opens its detail and ends the frame with no simulation step.
  if ((InputPressed & kInputLeftButton) && PointInRect(Input.mouseX, Input.mouseY, kMapViewRect)) {
    float px, py;
    if (const int id = UnitAtPointer(&px, &py)) {
      const Unit& unit = UnitById(id);
      PlayEffect(21);
      return (IsHero(unit) ? ShowHeroDetail(unit, false) : ShowMonsterDetail(unit)) == -1 ? -1 : 0;
    }
  }
  // While Ctrl is held, the frame only redraws: the simulation, effects and command bar all wait.
  if (InputHeld & kInputCtrl) {
    DrawDungeonScreen(FrameSurface, false, false);
    return 0;
  }
  // With time stopped only effects advance. Otherwise a nonzero SimulationFrame result ends the
  // frame before the army forces update.
  if (run.GameSpeed == 0) {
    UpdateEffects(1);
  } else {
    const int r = SimulationFrame();
    if (r != 0) return r;
    UpdateArmyForces();
  }
  DrawDungeonScreen(FrameSurface, false, false);
  // Checked before the command bar, so a command can't run on the frame the stage ends.
  if (StageOver()) {
    PlayEffect(11);
    return 1;
  }
  int command = -1;
  const int phase = UpdateHotSpots(d.bar, &command, FrameSurface, Input.mouseX, Input.mouseY,
                                   (InputHeld & kInputLeftButton) != 0, AnimTicks);
  if (phase != kPhaseChosen) {
    // A right click on the speed button stops time at once without a full choice.
    if ((InputPressed & kInputRightButton) && command == CommandSpeed && run.GameSpeed > 0) {
      PlayEffect(3);
      run.GameSpeed = 0;
    }
    return 0;
  }
  const int r = BattleCommand(command);
  // The bar is reset after each command, so the choice doesn't fire again next frame.
  ResetHotSpots(d.bar);
  return r;
}
