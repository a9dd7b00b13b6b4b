/*
 * Runs a frame loop that copies PictureSurface onto the frame and draws a pulsing prompt over it.
 * When a listed button or key is held, it plays a sound, softens and presents the screen, and
 * waits for release before ending with 1.
 */
#include "ui/picture_wait.h"

#include "render/cell_draw.h"
#include "resources/resource_loading.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "ui/presentation.h"

Surface PictureSurface{};

namespace {
constexpr int kPromptCell = 12;
constexpr uint32_t kDoneInput = kInputLeftButton | kInputRightButton | kInputSpace | kInputEnter | kInputEscape;
}  // namespace

int WaitOverPicture(int) {
  if (!PictureSurface.pixels) return 1;
  CopyScreen(FrameSurface, PictureSurface);
  // The prompt's y drifts upward by half of Phase32, and its alpha follows PulseB offset by 0.5.
  DrawCellAlpha(CursorSheet, FrameSurface, FrameSurface, 448, 490 - Phase32 / 2, kPromptCell, PulseB + 0.5f);
  if (!(InputHeld & kDoneInput)) return 0;
  PlayEffect(2);
  SoftenRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight);
  if (PresentPlain() == -1 || WaitInputRelease() == -1) return -1;
  PlayEffect(19);
  return 1;
}

int RunPictureWait() { return RunFrameLoop("picture", WaitOverPicture, CurrentRate()); }
