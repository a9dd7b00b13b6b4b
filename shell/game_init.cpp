// Until the title screen and the game set-up exist, the main cycle runs the
// input viewer, so the kit, the frame loop and the input can be watched live.
#include "shell/game_init.h"

#include "platform/kit.h"
#include "render/renderer.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "shell/input_viewer.h"

void (*ExitHook)(int) = nullptr;

int GameInit() {
  FramePeriodUs = kGameFramePeriodUs;
  PresentFlags &= static_cast<uint16_t>(~(0x1 | kPresentClearsTarget));
  if (StartRenderer() != 0) return -1;
  ResetFrameLimiter();
  return 0;
}

void RunMainCycle() {
  while (KitProcessMessages() != -1) {
    if (PresentFlags & kPresentClearsTarget) KitClearDrawTarget();
    TickFrameClock();
    UpdateInput();
    if (RunFrameLoop("input", InputViewerFrame, static_cast<int>(1000000 / FramePeriodUs) - 1) == -1) return;
    if (PresentFrame() == -1) return;
  }
}
