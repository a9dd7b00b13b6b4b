// The one frame loop of the program, the end-of-frame presentation with its
// frame-rate limiter, and the few window-level services the screens share.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Microseconds per frame; 0 or less switches the limiter off.
extern int64_t FramePeriodUs;
constexpr int64_t kGameFramePeriodUs = 32258;  // 31 frames per second

enum PresentFlag : uint16_t {
  kPresentEndsFrame = 0x2,     // PresentFrame ends the frame through EndFrame
  kPresentClearsTarget = 0x4,  // the loops clear the kit draw target every iteration
};
extern uint16_t PresentFlags;

// The colour of the frame-rate overlay and the entered name.
extern uint32_t OverlayColour;

// A screen's per-frame work: 0 to stay, a positive value to leave, -1 when the
// window was closed.
using FrameCallback = std::function<int(int frame)>;

// Runs a screen at rateMinusOne + 1 frames per second (pass
// 1000000 / FramePeriodUs - 1 to keep the current rate) until the callback
// leaves; returns what it returned, or -1 when the window was closed. The
// previous frame period is restored on every way out. screenName is a short
// stable name ("message", "dungeon") that scripts and tests wait for; it must
// outlive the loop (a string literal).
[[nodiscard]] int RunFrameLoop(const char* screenName, const FrameCallback& callback, int rateMinusOne);
// The names of the running frame loops, outermost first.
const std::vector<const char*>& RunningScreens();
// Lists a modal piece that runs its own frames without RunFrameLoop (the
// transitions, timed frames) in RunningScreens while it lives.
class RunningScreen {
 public:
  explicit RunningScreen(const char* screenName);
  ~RunningScreen();
  RunningScreen(const RunningScreen&) = delete;
  RunningScreen& operator=(const RunningScreen&) = delete;
};
// Shows the frame surface and ends the frame. 0, or -1 when the window was
// closed. F8 held writes the screenshot.
int PresentFrame();
// Waits out the rest of the frame period (unless Shift is held), draws the
// frame-rate overlay while left Shift is held (unless noOverlay) and flips.
// 0, or -1 when the window was closed during the wait.
int EndFrame(int noOverlay);
// A notice box with OK, captioned "Message", text formatted printf-style.
void ShowSystemMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Keeps the window responsive during long work without frames: -1 once it was
// closed, else 0.
int PumpWindowMessages();
// The frame-rate estimate shown by the overlay.
uint16_t FrameRateEstimate();
// Restarts the limiter's period from now (after start-up or a long pause).
void ResetFrameLimiter();
