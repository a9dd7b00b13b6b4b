/*
 * Shows a notice and waits for the player. ShowNotice draws the text panel into BackdropBuffer
 * over a copy of the current frame, reveals it with a dissolve (or at once while Shift is held),
 * and can ignore input for waitMs. It then runs the same wait loop as WaitForClick until a
 * continue input. g_waiting holds the innermost notice text and is restored after each wait.
 */
#include "ui/notice.h"

#include "platform/kit.h"
#include "platform/kit_keys.h"
#include "render/renderer.h"
#include "render/screen_filters.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "shell/mouse_cursor.h"
#include "text/text_layout.h"
#include "ui/panels.h"
#include "ui/presentation.h"
#include "ui/transitions.h"

namespace {
constexpr Pixel kNoticeFrame = 0x2C9F, kNoticeFill = 0x0001;
constexpr int kWaitRate = 30;
constexpr int kShownSound = 19, kDoneSound = 2;
const char* g_waiting = nullptr;
constexpr uint32_t kContinueInput =
    kInputLeftButton | kInputRightButton | kInputSpace | kInputEnter | kInputEscape | kInputTab;

// Repaints the background each frame until a button or key ends the wait.
int WaitStep(const Surface& background) {
  ClearClickFlashes();
  CopyScreen(FrameSurface, background);
  if (!(InputHeld & kContinueInput)) return 0;
  SoftenRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight);
  if (PresentPlain() == -1 || WaitInputRelease() == -1) return -1;
  ClearClickFlashes();
  return 1;
}

int RunWait(const char* screenName, const Surface& background) {
  CursorShape = kCursorContinue;
  return RunFrameLoop(screenName, [&](int) { return WaitStep(background); }, kWaitRate);
}

void ComposeNotice(const char* text, int dx, int dy) {
  if (!text || !*text) return;
  TextFont& font = TextFonts[1];
  int lines = 0;
  const int widest = MeasureBlock(font, text, &lines);
  // The panel is centred in a 920 by 526 area. A block 400 pixels wide with 2 lines and dx, dy 0
  // lands at (260, 243).
  const int x = dx + (920 - widest) / 2, y = dy + (526 - 20 * lines) / 2;
  const Surface& b = BackdropBuffer;
  // The panel is drawn only when its corner is on the screen, while the text is drawn in either
  // case.
  if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)
    DrawFramedPanel(b, x, y, widest + 40, 20 * lines + 14, kNoticeFrame, kNoticeFill, true);
  ResetTextColour(font);
  DrawText(font, b, b, x + 20, y + 9, text, kAlignLeft, 20, 0);
}
}  // namespace

int ShowNotice(const char* text, int dx, int dy, int waitMs) {
  if (!BackdropBuffer.pixels) return -1;
  const CursorScope cursor;
  ClearInput();
  CopyScreen(BackdropBuffer, FrameSurface);
  ComposeNotice(text, dx, dy);
  PlayEffect(kShownSound);
  if (KitIsKeyDown(KitKeyLeftShift) || KitIsKeyDown(KitKeyRightShift)) {
    CopyScreen(FrameSurface, BackdropBuffer);
    if (PresentPlain() == -1) return -1;
  } else if (Dissolve3x3(FrameSurface, BackdropBuffer, 25) == -1) {
    return -1;
  }
  if (waitMs > 0) {
    if (WaitInputRelease() == -1) return -1;
    // The product is taken in 64 bits so a large waitMs cannot overflow. Input is released both
    // before and after the pause.
    KitSleepUs(int64_t{waitMs} * 1000);
    if (WaitInputRelease() == -1) return -1;
  }
  const char* outer = g_waiting;
  // The previous text is kept so that, after a nested notice ends, WaitingNoticeText reports the
  // outer one again.
  g_waiting = text;
  const int waited = RunWait("notice", BackdropBuffer);
  g_waiting = outer;
  if (waited == -1) return -1;
  ClearInput();
  PlayEffect(kDoneSound);
  return 0;
}

const char* WaitingNoticeText() { return g_waiting; }

int WaitForClick(const Surface& picture) {
  const CursorScope cursor;
  ScreenFlags &= ~kScreenCursorHidden;
  if (RunWait("click", picture) == -1) return -1;
  // After the wait, one round of messages, clock and input updates gives the caller fresh input
  // state.
  if (KitProcessMessages() == -1) return -1;
  TickFrameClock();
  UpdateInput();
  return 0;
}
