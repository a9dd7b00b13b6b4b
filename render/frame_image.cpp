/*
 * Keeps the shake countdown that ShowFrameSurface reads and advances once per shown frame.
 * StartScreenShake sets the countdown, and each frame's offset is looked up from how far it has
 * run.
 */
#include "render/frame_image.h"

#include "platform/kit.h"
#include "render/renderer.h"

namespace {

// Alternating jolts that die away; a shake longer than the table repeats its
// last, gentlest steps.
constexpr int kShakeSteps = 8;
constexpr int kShakeX[kShakeSteps] = {6, -5, 4, -4, 3, -2, 2, -1};
constexpr int kShakeY[kShakeSteps] = {-4, 3, -3, 2, -2, 2, -1, 1};

int g_shakeLeft = 0;
int g_shakeLength = 0;

}  // namespace

void StartScreenShake(int frames) {
  g_shakeLeft = frames > 0 ? frames : 0;
  g_shakeLength = g_shakeLeft;
}

void ScreenShakeOffset(int* dx, int* dy) {
  *dx = *dy = 0;
  if (g_shakeLeft <= 0) return;
  const int step = g_shakeLength - g_shakeLeft;
  // Past the table, steps alternate between its last two entries by parity: step 9 uses entry 7,
  // step 10 uses entry 6.
  const int at = step < kShakeSteps ? step : kShakeSteps - 2 + step % 2;
  *dx = kShakeX[at];
  *dy = kShakeY[at];
}

void ShowFrameSurface() {
  if (FrameMemoryImage == -1) return;
  int dx = 0, dy = 0;
  ScreenShakeOffset(&dx, &dy);
  KitUploadMemoryImage(FrameMemoryImage, FrameDrawableImage);
  // The back buffer is cleared only when the image is displaced, so the uncovered edge shows the
  // cleared target.
  if (dx != 0 || dy != 0) KitClearDrawTarget();
  KitDrawImage(dx, dy, FrameDrawableImage, 0);
  // Counting down after drawing means the first shown frame uses step 0.
  if (g_shakeLeft > 0) --g_shakeLeft;
}
