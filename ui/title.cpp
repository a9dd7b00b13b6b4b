/*
 * Plays the title sequence. The opening picture dissolves into the frame and waits on the picture
 * screen, then the screen fades to black and the title music starts. The title picture comes in
 * with blinds, and TitleFrame then runs the loop. Each step returns -1 as soon as the window
 * closes.
 */
#include "ui/title.h"

#include "dungeon/game_state.h"
#include "render/cell_draw.h"
#include "render/renderer.h"
#include "render/v12.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "ui/game_screen.h"
#include "ui/picture_wait.h"
#include "ui/presentation.h"
#include "ui/transitions.h"

namespace {
constexpr int kPromptCell = 23, kPromptY = 346;
constexpr int kOpeningPicture = 1, kTitlePicture = 0;

int TitleFrame(int) {
  CopyScreen(FrameSurface, SceneBuffer);
  V12Cell cell{};
  // If the prompt cell can't be read, width 0 puts the prompt's left edge at the screen's centre.
  const int width = GetV12Cell(MainSheet, kPromptCell, cell) == 0 ? cell.width : 0;
  DrawCellAlpha(MainSheet, FrameSurface, FrameSurface, (kScreenWidth - width) / 2, kPromptY, kPromptCell, 2 * PulseB);
  if (InputPressed == 0) return 0;
  PlayEffect(0);
  PlaySoundFile("DATA\\change.ogg");
  // Any new press ends the loop with 1 once the fade has run.
  return FadeToBlack(FrameSurface, 30) == -1 ? -1 : 1;
}
}  // namespace

int RunTitle() {
  StopMusic();
  ScreenFlags |= kScreenCursorHidden;
  InGame = 0;
  if (LoadTitleImages() != 0) return -1;

  PlayEffect(11);
  DrawPicture(ScenePictures[kOpeningPicture], SceneBuffer, SceneBuffer, 0, 0);
  if (Dissolve3x3(FrameSurface, SceneBuffer, 20) == -1) return -1;
  PictureSurface = SceneBuffer;
  if (RunPictureWait() == -1) return -1;

  if (FadeToBlack(FrameSurface, 30) == -1) return -1;
  // The title has its music even in a game whose music the player silenced;
  // that game's choice stays silent for the set-up.
  if (!MusicSilenced()) State().MusicChoice = 0;
  PlayMusicTrack(0);

  DrawPicture(ScenePictures[kTitlePicture], SceneBuffer, SceneBuffer, 0, 0);
  PlaySoundFile("DATA\\TITLE_se.ogg");
  if (BlindsCrossFade(SceneBuffer, 0.25f, 15) == -1) return -1;
  // Input is cleared and released first, so a press still held from the opening picture doesn't
  // count as a new press in TitleFrame.
  ClearInput();
  if (WaitInputRelease() == -1) return -1;
  ScreenFlags &= ~kScreenCursorHidden;
  return RunFrameLoop("title", TitleFrame, CurrentRate()) == -1 ? -1 : 0;
}
