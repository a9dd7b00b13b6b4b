#include "shell/frame_clock.h"

#include "platform/kit.h"

uint32_t FrameCounter = 0;
int32_t Phase64 = 0;
int32_t Phase32 = 0;
int32_t Phase16 = 0;
int32_t Phase12 = 0;
float PulseA = 0.0f;
float PulseB = 0.0f;
uint32_t AnimTicks = 0;

namespace {
constexpr int64_t kAnimStep = 5000;  // 50 ms in hundredths of a millisecond
// The kit's millisecond tick has 31 bits and wraps after 24.8 days; the
// reference moves back by the wrapped span so counting goes on.
constexpr int64_t kTickSpan = int64_t{1} << 31;
bool g_animStarted = false;
int64_t g_animReference = 0;
int32_t g_lastTick = 0;

int32_t Triangle(uint32_t n, uint32_t period) {
  const uint32_t m = n % period;
  return static_cast<int32_t>(m < period / 2 ? m : period - 1 - m);
}

float Pulse(uint32_t n) {
  const float a = static_cast<float>(n % 32) * 0.5f;
  const float t = a < 8.0f ? a : 16.0f - a;
  return (t + 2.0f) * 0.0425f;
}
}  // namespace

void ResetAnimTicks() { g_animStarted = false; }

void TickFrameClock() {
  const uint32_t n = ++FrameCounter;
  Phase64 = Triangle(n, 64);
  Phase32 = Triangle(n, 32);
  Phase16 = Triangle(n, 16);
  Phase12 = Triangle(n, 12);
  PulseA = Pulse(n);
  PulseB = Pulse(n / 2);

  const int32_t tick = KitGetTickMs();
  const int64_t now = static_cast<int64_t>(tick) * 100;
  if (!g_animStarted) {
    g_animStarted = true;
    g_animReference = now;
  } else if (tick < g_lastTick) {
    g_animReference -= kTickSpan * 100;
  }
  g_lastTick = tick;
  while (now > g_animReference) {
    g_animReference += kAnimStep;
    ++AnimTicks;
  }
}
