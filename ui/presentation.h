// Presenting without the cursor, and the frame runners of animated pieces
// that present plainly (timed frames, the options screen's loop).
#pragma once

#include <cstdint>
#include <functional>

#include "render/surface.h"

// Microseconds per frame for a rate argument r: 1000000 / (r + 1); 0 (no
// limit) when r + 1 is not positive.
int64_t PeriodForRate(int rate);

// Sets FramePeriodUs for a piece that runs its own frames and puts the
// previous period back on every way out.
class FramePeriodScope {
 public:
  explicit FramePeriodScope(int64_t periodUs);
  ~FramePeriodScope();
  FramePeriodScope(const FramePeriodScope&) = delete;
  FramePeriodScope& operator=(const FramePeriodScope&) = delete;

 private:
  int64_t saved_;
};

// Shows the frame surface as it is (no cursor, no screenshot) and ends the
// frame without the rate overlay. 0, or -1 when the window was closed.
[[nodiscard]] int PresentPlain();

// A step of a timed run: 0 goes on, anything else ends the run with it.
using TimedStep = std::function<int(int frame)>;
// count frames at the rate: messages, clock, input, step(i), PresentPlain.
// With stopOnRightButton a held right button ends the run with 0. Returns 0,
// the step's result, or -1 when the window was closed. Runs as "timed".
[[nodiscard]] int RunTimedFrames(int rate, const TimedStep& step, int count, bool stopOnRightButton);
// The same without a count at 29,411 microseconds a frame, until the step
// leaves. Runs as "options".
[[nodiscard]] int RunOptionsFrames(const TimedStep& step);

// The rate argument that keeps the current frame period (-1: no limit).
int CurrentRate();
// Copies one full-screen picture onto another (at most the smaller size).
void CopyScreen(const Surface& destination, const Surface& source);
