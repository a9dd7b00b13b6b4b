/*
 * Frame runners for pieces that present without the cursor. RunPlainFrames names the running
 * screen, swaps in a frame period for its own lifetime, and then loops messages, clock, input, the
 * step and PresentPlain. PeriodForRate and CurrentRate convert between rate arguments and periods
 * in microseconds.
 */
#include "ui/presentation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/kit.h"
#include "render/frame_image.h"
#include "render/renderer.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"

namespace {
// About 34 frames a second, since 1000000 / 29411 is roughly 34.
constexpr int64_t kOptionsFramePeriodUs = 29411;

int RunPlainFrames(const char* screenName, int64_t periodUs, const TimedStep& step, int count,
                   bool stopOnRightButton) {
  const RunningScreen running(screenName);
  const FramePeriodScope period(periodUs);
  ClearInput();
  // A negative count loops until the step returns nonzero or the window closes.
  for (int i = 0; count < 0 || i < count; ++i) {
    if (KitProcessMessages() == -1) return -1;
    TickFrameClock();
    UpdateInput();
    if (const int r = step(i); r != 0) return r;
    if (PresentPlain() == -1) return -1;
    if (stopOnRightButton && (InputHeld & kInputRightButton)) return 0;
  }
  return 0;
}
}  // namespace

int64_t PeriodForRate(int rate) {
  const int64_t frames = static_cast<int64_t>(rate) + 1;
  // Rate 29 gives 1000000 / 30 = 33333 us. Rate -1 or lower gives 0, which means no limit.
  return frames > 0 ? 1000000 / frames : 0;
}

FramePeriodScope::FramePeriodScope(int64_t periodUs) : saved_(FramePeriodUs) { FramePeriodUs = periodUs; }
FramePeriodScope::~FramePeriodScope() { FramePeriodUs = saved_; }

int PresentPlain() {
  ShowFrameSurface();
  return EndFrame(1);
}

int RunTimedFrames(int rate, const TimedStep& step, int count, bool stopOnRightButton) {
  // Negative counts become 0 here, so only RunOptionsFrames loops without end.
  return RunPlainFrames("timed", PeriodForRate(rate), step, count < 0 ? 0 : count, stopOnRightButton);
}

int RunOptionsFrames(const TimedStep& step) {
  return RunPlainFrames("options", kOptionsFramePeriodUs, step, -1, false);
}

// The inverse of PeriodForRate: 33333 us gives 1000000 / 33333 - 1 = 29.
int CurrentRate() { return FramePeriodUs > 0 ? static_cast<int>(1000000 / FramePeriodUs) - 1 : -1; }

void CopyScreen(const Surface& destination, const Surface& source) {
  if (!destination.pixels || !source.pixels) return;
  const int rows = std::min(destination.height, source.height);
  // Each row copies the narrower width in 16-bit pixels, and each surface is stepped by its own
  // pitch.
  const size_t bytes = static_cast<size_t>(std::min(destination.width, source.width)) * sizeof(uint16_t);
  for (int y = 0; y < rows; ++y)
    std::memcpy(reinterpret_cast<uint8_t*>(destination.pixels) + static_cast<ptrdiff_t>(y) * destination.pitchBytes,
                reinterpret_cast<const uint8_t*>(source.pixels) + static_cast<ptrdiff_t>(y) * source.pitchBytes, bytes);
}
