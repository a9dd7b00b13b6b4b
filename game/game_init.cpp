/*
 * GameInit resets play state, then loads options, resources and the renderer, picks the language,
 * hooks up the simulation and loads the saved game, failing with -1 at the first stage that fails.
 * RunMainCycle then repeats title, set-up, dungeon frames and present on each pass until any stage
 * or the kit's message loop returns -1.
 */
#include "game/game_init.h"

#include "dungeon/save_game.h"
#include "game/dungeon_frame.h"
#include "game/game_events.h"
#include "game/game_setup.h"
#include "platform/kit.h"
#include "render/renderer.h"
#include "resources/options.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "text/text_table.h"
#include "ui/game_screen.h"
#include "ui/options_screen.h"
#include "ui/title.h"

void (*ExitHook)(int) = nullptr;

void ExitSave(int) {
  // Skipped outside a running game and while a save is already underway; the flag stops a call
  // that comes during SaveToSlotWithTicker from starting a second save.
  if (InGame != 1 || (ScreenFlags & kScreenExitSaving)) return;
  ScreenFlags |= kScreenExitSaving;
  SaveToSlotWithTicker();
  ScreenFlags &= ~kScreenExitSaving;
  ClearInput();
}

int GameInit() {
  InGame = 0;
  UnloadAllSounds();
  MusicState = kMusicAllowed;
  LoadOptions();
  FramePeriodUs = kGameFramePeriodUs;
  PresentFlags &= static_cast<uint16_t>(~(0x1 | kPresentClearsTarget));
  ExitHook = ExitSave;
  if (LoadStartupResources() != 0) return -1;
  if (StartRenderer() != 0) return -1;
  if (Options.setupCount != 0) {
    LoadLanguage(OptionLanguage(Options.optionFlags));
    // Stored options without kOptionMusic withdraw the kMusicAllowed set just above.
    if (!(Options.optionFlags & kOptionMusic)) MusicState &= static_cast<uint8_t>(~kMusicAllowed);
  } else if (RunOptions(kOptionsFirstRun) == -1) {
    return -1;
  }
  InstallGameEvents();
  // Play time counts from here: the loaded game's time goes on from this
  // moment, and a new dungeon's starts at 0 now.
  ResetPlayTimeClock();
  if (LoadSavedGame(0) == -1) return -1;
  ResetFrameLimiter();
  return 0;
}

void RunMainCycle() {
  while (KitProcessMessages() != -1) {
    if (PresentFlags & kPresentClearsTarget) KitClearDrawTarget();
    TickFrameClock();
    UpdateInput();
    if (RunTitle() == -1) return;
    if (SetUpGame() == -1) return;
    if (RunFrameLoop("dungeon", DungeonFrame, static_cast<int>(1000000 / FramePeriodUs) - 1) == -1) return;
    if (PresentFrame() == -1) return;
  }
}
