/*
 * Drives every screen. RunFrameLoop pumps window messages, clears the draw target if asked,
 * advances the frame clock and the input sample, calls the screen's callback and, while that
 * returns 0, presents the frame. PresentFrame draws the game cursor, shows the frame surface and,
 * when kPresentEndsFrame is set, ends the frame through EndFrame. EndFrame updates the rate
 * estimate, waits out FramePeriodUs and flips. FramePeriodUs and PresentFlags are shared with the
 * rest of the shell, and g_screens is a stack of running loop names kept by RunningScreen.
 */
#include "shell/frame_loop.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/kit_keys.h"
#include "platform/program_folders.h"
#include "platform/sjis.h"
#include "render/frame_image.h"
#include "render/renderer.h"
#include "shell/frame_clock.h"
#include "shell/input.h"
#include "shell/mouse_cursor.h"

int64_t FramePeriodUs = 0;
// 5 starts with kPresentClearsTarget set; start-up adds kPresentEndsFrame once the system text has
// loaded.
uint16_t PresentFlags = 5;
uint32_t OverlayColour = KitMakeColour(255, 255, 255);

namespace {
int64_t g_lastFrameUs = 0;
uint16_t g_frameRate = 0;
uint32_t g_endFrameCalls = 0;
int32_t g_rateTick = 0;
std::vector<const char*> g_screens;

// Every fifth frame: 5000 ms over the milliseconds five frames took.
void UpdateFrameRate() {
  if (++g_endFrameCalls % 5 != 0) return;
  const int32_t t = KitGetTickMs();
  // A zero span would divide by zero, so the estimate is set to 5000 instead.
  if (t == g_rateTick) {
    g_frameRate = 5000;
    return;
  }
  // Five frames that took 160 ms give 5000 / 160 = 31.
  g_frameRate = static_cast<uint16_t>(5000u / static_cast<uint32_t>(t - g_rateTick));
  g_rateTick = t + 1;
}

// Sleeps most of what is left in coarse steps, then the last millisecond in
// one short sleep, pumping messages between steps so the window stays alive.
int WaitForPeriod() {
  int64_t now = KitGetTimeUs();
  while (now - g_lastFrameUs < FramePeriodUs) {
    const int64_t left = FramePeriodUs - (now - g_lastFrameUs);
    // Sleeps at most 2 ms per step and leaves about 1 ms for the last one: 5000 us left sleeps
    // 2000, 2500 left sleeps 1500, 1200 left sleeps all 1200.
    KitSleepUs(left > 1500 ? (left - 1000 < 2000 ? left - 1000 : 2000) : left);
    if (KitProcessMessages() == -1) return -1;
    now = KitGetTimeUs();
  }
  // The period is timed from the end of the wait, so the time spent drawing the next frame counts
  // against the next period.
  g_lastFrameUs = KitGetTimeUs();
  return 0;
}

void DrawFrameRateOverlay() {
  char number[16];
  KitIntToText(g_frameRate, number, 10);
  KitDrawText(0, 0, number, OverlayColour, 0);
  KitDrawText(2 + KitTextWidth(number, static_cast<int>(std::strlen(number)), 0),
              0, "Fps", OverlayColour, 0);
}

void SaveScreenshotIfAsked() {
  if (!KitIsKeyDown(KitKeyF8)) return;
  const std::string path = std::string(PlayerDirectory()) + "/scr_shot.bmp";
  KitSaveScreen(0, 0, kScreenWidth, kScreenHeight, path.c_str(), 0, 80, 1, -1);
}
}  // namespace

uint16_t FrameRateEstimate() { return g_frameRate; }
void ResetFrameLimiter() { g_lastFrameUs = KitGetTimeUs(); }

int EndFrame(int noOverlay) {
  UpdateFrameRate();
  // Holding Shift skips the wait, so frames run as fast as the kit flips.
  if (FramePeriodUs > 0 && !(InputHeld & kInputShift) && WaitForPeriod() == -1) return -1;
  if (KitIsKeyDown(KitKeyLeftShift) && noOverlay == 0) DrawFrameRateOverlay();
  KitFlip();
  return 0;
}

int PresentFrame() {
  DrawMouseCursor();
  ShowFrameSurface();
  if ((PresentFlags & kPresentEndsFrame) && EndFrame(0) == -1) return -1;
  SaveScreenshotIfAsked();
  return 0;
}

const std::vector<const char*>& RunningScreens() { return g_screens; }
RunningScreen::RunningScreen(const char* screenName) { g_screens.push_back(screenName); }
RunningScreen::~RunningScreen() { g_screens.pop_back(); }

int RunFrameLoop(const char* screenName, const FrameCallback& callback, int rateMinusOne) {
  const int64_t savedPeriod = FramePeriodUs;
  // Pushed for the whole loop and popped by its destructor on every return.
  const RunningScreen running(screenName);
  // rateMinusOne 30 gives 31 frames per second, a period of 1000000 / 31 = 32258 us.
  const int64_t rate = static_cast<int64_t>(rateMinusOne) + 1;
  FramePeriodUs = rate > 0 ? 1000000 / rate : 0;  // no rate: no limit, not a division by 0
  ClearInput();
  // The dungeon screen's two command selections are reset to -1 here once the
  // dungeon screen exists.
  int result = 0;
  for (int frame = 0; result == 0; ++frame) {
    if (KitProcessMessages() == -1) {
      result = -1;
      break;
    }
    if (PresentFlags & kPresentClearsTarget) KitClearDrawTarget();
    TickFrameClock();
    UpdateInput();
    // A non-zero result ends the loop before this frame is presented.
    result = callback(frame);
    if (result == 0 && PresentFrame() == -1) result = -1;
  }
  FramePeriodUs = savedPeriod;
  return result;
}

void ShowSystemMessage(const char* format, ...) {
  char text[3136];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // Messages come from the Shift-JIS tables; the kit's boxes take UTF-8.
  std::string utf8;
  // Text that does not convert is passed on unchanged.
  if (!SjisToUtf8(text, utf8)) utf8 = text;
  // The system cursor is shown only while the box is open, because the game otherwise draws its
  // own.
  KitSetMouseCursorVisible(1);
  KitMessageBox(utf8.c_str(), "Message", KitMessageOk);
  KitSetMouseCursorVisible(0);
}

int PumpWindowMessages() { return KitProcessMessages(); }
