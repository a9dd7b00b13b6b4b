/*
 * Works out where the 960 x 540 frame sits in the drawable, and converts points both ways between
 * window coordinates and frame pixels. FitFrame depends only on the drawable size. The two
 * conversions take its result together with the window and drawable sizes, and they turn window
 * points into drawable pixels before applying the fit.
 */
#include "platform/sdl/frame_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/kit.h"

namespace {
constexpr int kFrameWidth = 960;
constexpr int kFrameHeight = 540;

// Drawable pixels per window coordinate, across and down.
double PixelsPerPointX(const WindowGeometry& g) {
  // Sizes below 1 count as 1, so a zero-sized window never divides by zero. A 1280-wide window
  // over 2560 pixels gives 2.0.
  return static_cast<double>(std::max(g.outputWidth, 1)) / std::max(g.windowWidth, 1);
}
double PixelsPerPointY(const WindowGeometry& g) {
  return static_cast<double>(std::max(g.outputHeight, 1)) / std::max(g.windowHeight, 1);
}
}  // namespace

FrameFit FitFrame(int scaling, int outputWidth, int outputHeight, int maxStep) {
  const int outW = std::max(outputWidth, 1), outH = std::max(outputHeight, 1);
  FrameFit f{};
  // 1920 x 1080 gives 2; 800 x 600 gives 0, which falls through to the aspect fit.
  const int whole = std::min(outW / kFrameWidth, outH / kFrameHeight);
  if (scaling == KitScalingWhole && whole >= 1) {
    f.width = kFrameWidth * whole;
    f.height = kFrameHeight * whole;
  } else if (static_cast<long long>(outW) * kFrameHeight <= static_cast<long long>(outH) * kFrameWidth) {
    f.width = outW;
    f.height = static_cast<int>(static_cast<long long>(outW) * kFrameHeight / kFrameWidth);
  } else {
    f.height = outH;
    f.width = static_cast<int>(static_cast<long long>(outH) * kFrameWidth / kFrameHeight);
  }
  f.width = std::max(f.width, 1);
  f.height = std::max(f.height, 1);
  // Centred; an odd leftover pixel goes to the right or bottom bar.
  f.x = (outW - f.width) / 2;
  f.y = (outH - f.height) / 2;
  if (scaling == KitScalingWhole) {
    f.stepWidth = f.width;  // straight there with nearest neighbour
    f.stepHeight = f.height;
  } else {
    // Rounds up to the next whole multiple of the frame: a 2560-wide picture steps to 3 (2880 x
    // 1620) and is then filtered down.
    const int step = std::clamp((f.width + kFrameWidth - 1) / kFrameWidth, 1, std::max(maxStep, 1));
    f.stepWidth = kFrameWidth * step;
    f.stepHeight = kFrameHeight * step;
  }
  return f;
}

void WindowToFrame(const FrameFit& fit, const WindowGeometry& g, double windowX, double windowY, int* frameX,
                   int* frameY) {
  // The small allowance keeps a point exactly on a pixel's edge from falling
  // to the pixel before through rounding.
  constexpr double kEdge = 1e-9;
  // Example: a 960-wide window over 1920 pixels, with the fit at 0 and 1920 wide. Window x 480.25
  // becomes pixel 960.5, which is frame x floor(480.25) = 480.
  const double px = windowX * PixelsPerPointX(g), py = windowY * PixelsPerPointY(g);
  *frameX = static_cast<int>(std::floor((px - fit.x) * kFrameWidth / fit.width + kEdge));
  *frameY = static_cast<int>(std::floor((py - fit.y) * kFrameHeight / fit.height + kEdge));
}

void FrameToWindow(const FrameFit& fit, const WindowGeometry& g, int frameX, int frameY, int* windowX,
                   int* windowY) {
  // The first window pixel whose centre lies on or past the frame point.
  const double px = fit.x + static_cast<double>(frameX) * fit.width / kFrameWidth;
  // Going back the same way, frame x 480 is pixel 960, which is window 480.0, and ceil(479.5)
  // gives 480.
  const double py = fit.y + static_cast<double>(frameY) * fit.height / kFrameHeight;
  *windowX = static_cast<int>(std::ceil(px / PixelsPerPointX(g) - 0.5));
  *windowY = static_cast<int>(std::ceil(py / PixelsPerPointY(g) - 0.5));
}
