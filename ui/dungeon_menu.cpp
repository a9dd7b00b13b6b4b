/*
 * Runs the dungeon menu. OpenDungeonMenu shows a six-row choice list and hands the chosen row to
 * Act. Each handler returns kAgain to redraw the dungeon and show the menu again, 0 to go back to
 * the dungeon, 1 to end the game screen, or -1 when the window closed. Risky actions ask first
 * through Confirm, where declining returns to the menu.
 */
#include "ui/dungeon_menu.h"

#include <filesystem>

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/save_game.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/sound.h"
#include "sim/new_game.h"
#include "text/text_table.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"
#include "ui/menu_rows.h"
#include "ui/message_dialog.h"
#include "ui/panels.h"
#include "ui/presentation.h"
#include "ui/transitions.h"

namespace {
// Row numbers start at 1, matching the k + 1 results of ShowChoiceList.
enum DungeonMenuRow { kRefillFloors = 1, kBackup, kKeepMonsters, kStartOver, kToTitle, kSilence };
enum BackupRow { kMakeBackup = 1, kLoadBackup };
// The six labels are the consecutive entries from kFirstLabel.
constexpr int kRowCount = 6, kFirstLabel = 167, kBackupFirstLabel = 177, kMusicAgainLabel = 460;
constexpr int kRefillQuestion = 173, kLoadQuestion = 174, kKeepQuestion = 175, kStartOverQuestion = 176;
constexpr int kFadeRate = 30;
// Leaves the menu loop with this result; kAgain shows the menu again.
constexpr int kAgain = 2;

constexpr RowIcon kNone = {false, -1, 0, 0, 1.0f};
constexpr MenuRow kRows[kRowCount] = {
    {{{false, 15, -6, -20, 0.5f}, {false, 15, 2, -10, 1.0f}}}, {{{true, 15, -4, 2, 1.0f}, {true, 16, 24, 12, 1.0f}}},
    {{{false, 86, 1, 5, 1.0f}, kNone}},                         {{{true, 6, 6, 4, 1.0f}, kNone}},
    {{{true, 13, 8, 8, 1.0f}, kNone}},                          {{{false, 88, 2, 3, 1.0f}, kNone}},
};
constexpr MenuRow kBackupRows[2] = {{{{true, 15, 2, 7, 1.0f}, kNone}}, {{{true, 16, 2, 7, 1.0f}, kNone}}};

// 0 confirmed, 1 declined, -1 closed.
[[nodiscard]] int Confirm(int entry) {
  return ShowMessage(0, 0, GetText(GameText, entry), kButtonsOkCancel, kBackdropAsIs, 0, 1, kMessageBarOrange,
                     kNoBand);
}

// The end of the game screen: the game saved into the options' slot, the
// picture faded out and the cursor hidden until the next set-up.
[[nodiscard]] int Leave(bool lost) {
  // Track -1 stops the music; a lost game then plays the death sound.
  PlayMusicTrack(-1);
  if (lost) PlaySoundFile("DATA\\death.ogg");
  PlayEffect(17);
  if (FadeToBlack(FrameSurface, kFadeRate) == -1) return -1;
  ScreenFlags |= kScreenCursorHidden;
  // The save happens after the fade, and the 1 returned ends the game screen.
  SaveRunningGame(SlotSaveNumber());
  return 1;
}

[[nodiscard]] int RefillFloors() {
  PlayEffect(6);
  const int answer = Confirm(kRefillQuestion);
  // Declining returns to the menu; a closed window gives -1.
  if (answer != 0) return answer == -1 ? -1 : kAgain;
  PlayEffect(20);
  PlaySoundFile("DATA\\del_kyoten.ogg");
  if (FadeToBlack(FrameSurface, kFadeRate) == -1) return -1;
  GameState& s = State();
  // The floor on show is kept and shown again once the floors are remade.
  const int shown = s.ShownFloor;
  if (MakeFloorsAnew() == -1) return -1;
  // After new floors: no build tool, occupancy rebuilt, buried things excavated, counts redone,
  // then the backdrop redrawn with a scene refresh and dissolved in. The 0 result goes straight
  // back to the dungeon.
  s.BuildTool = 0;
  RebuildOccupancy();
  ExcavateBuriedThings(true);
  RecountDungeon();
  ShowFloor(shown);
  DrawDungeonScreen(BackdropBuffer, true, false);
  PlayEffect(9);
  return Dissolve3x3(FrameSurface, BackdropBuffer, kFadeRate) == -1 ? -1 : 0;
}

[[nodiscard]] int Backup() {
  DrawDungeonScreen(FrameSurface, false, false);
  SoftenRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight);
  PlayEffect(6);
  const char* labels[2] = {GetText(GameText, kBackupFirstLabel), GetText(GameText, kBackupFirstLabel + 1)};
  // No choice sound, no disabled rows, no extra button and the default width. Row 0 (cancelled)
  // goes back to the menu.
  const int row = ShowChoiceList(0, -20, labels, 2, false, -1, 0, 0, 0, MenuRowPainter(kBackupRows, 2, 0));
  if (row <= 0) return row == -1 ? -1 : kAgain;
  if (row == kMakeBackup) {
    State().ProgressFlags |= ProgressBackupSaved;
    // Marks the game as having a backup, then saves into slot 1 and returns to the menu.
    return QuickSave(1) == -1 ? -1 : kAgain;
  }
  PlayEffect(6);
  DrawDungeonScreen(FrameSurface, false, false);
  GreyscaleSurface(FrameSurface);
  const int answer = Confirm(kLoadQuestion);
  if (answer != 0) return answer == -1 ? -1 : kAgain;
  PlayEffect(17);
  if (FadeToBlack(FrameSurface, kFadeRate) == -1) return -1;
  DrawBanner(FrameSurface, PleaseWaitText());
  if (PresentPlain() == -1) return -1;
  // The normal save stands in for a missing backup.
  const bool backup = std::filesystem::exists(SaveFilePath(SlotSaveNumber() + 1));
  // Returning 1 ends the game screen after the load.
  return LoadSavedGame(backup ? 1 : 0) == -1 ? -1 : 1;
}

[[nodiscard]] int NewDungeon(bool keepMonsters) {
  GreyscaleSurface(FrameSurface);
  // When starting over, the music is toggled before the question and toggled back if the player
  // declines. It is not toggled back when the window closed.
  if (!keepMonsters) ToggleMusicIfLoaded();
  PlayEffect(25);
  PlayEffect(6);
  const int answer = Confirm(keepMonsters ? kKeepQuestion : kStartOverQuestion);
  if (answer != 0) {
    if (!keepMonsters && answer != -1) ToggleMusicIfLoaded();
    return answer == -1 ? -1 : kAgain;
  }
  // Play time is brought up to date before the new game replaces the running one.
  UpdatePlayTime();
  if ((keepMonsters ? NewGameKeepingMonsters() : NewGameFromNothing()) == -1) return -1;
  return Leave(true);
}


[[nodiscard]] int Act(int row) {
  switch (row) {
    case kRefillFloors: return RefillFloors();
    case kBackup: return Backup();
    case kKeepMonsters: return NewDungeon(true);
    case kStartOver: return NewDungeon(false);
    case kToTitle: return Leave(false);
    // Returns kAgain so the menu reappears with the row relabelled.
    case kSilence: SilenceMusic(!MusicSilenced()); return kAgain;
    // Any other row leaves the menu and goes back to the dungeon.
    default: return 0;
  }
}
}  // namespace

int OpenDungeonMenu() {
  for (;;) {
    PlayEffect(21);
    const char* labels[kRowCount];
    for (int i = 0; i < kRowCount; ++i) labels[i] = GetText(GameText, kFirstLabel + i);
    // The silence holds until the player lets the music play again here.
    if (MusicSilenced()) labels[kSilence - 1] = GetText(GameText, kMusicAgainLabel);
    // Silencing the music is the reward of a completed game.
    const uint32_t disabled = (State().CompletedBits & kCompletedBit) ? 0 : 1u << (kSilence - 1);
    const int row = ShowChoiceList(0, -40, labels, kRowCount, true, -1, disabled, 0, 0,
                                   MenuRowPainter(kRows, kRowCount, 24));
    // 0 (cancelled) and -1 (closed) are passed up unchanged.
    if (row <= 0) return row;
    const int r = Act(row);
    if (r != kAgain) return r;
    // A fresh dungeon picture goes under the next menu, since ShowChoiceList builds its backdrop
    // from the frame surface.
    DrawDungeonScreen(FrameSurface, false, false);
  }
}
