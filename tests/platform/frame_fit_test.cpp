#include <gtest/gtest.h>

#include "platform/kit.h"
#include "platform/sdl/frame_fit.h"

namespace {
struct FitCase {
  int scaling, outW, outH;
  FrameFit want;
};

std::string Name(const FitCase& c) {
  return std::string(c.scaling == KitScalingSharp ? "sharp " : "whole ") + std::to_string(c.outW) + "x" +
         std::to_string(c.outH);
}

// Desktop and screen sizes players have: a maximised window under a task bar,
// laptops, large screens, the frame's own size and a 4:3 screen.
const FitCase kCases[] = {
    {KitScalingSharp, 1920, 1050, {27, 0, 1866, 1050, 1920, 1080}},
    {KitScalingSharp, 1366, 768, {0, 0, 1365, 768, 1920, 1080}},
    {KitScalingSharp, 2560, 1440, {0, 0, 2560, 1440, 2880, 1620}},
    {KitScalingSharp, 1920, 1080, {0, 0, 1920, 1080, 1920, 1080}},  // whole already: no filtering
    {KitScalingSharp, 960, 540, {0, 0, 960, 540, 960, 540}},
    {KitScalingSharp, 800, 600, {0, 75, 800, 450, 960, 540}},  // smaller: filtered down from the frame
    {KitScalingSharp, 0, 0, {0, 0, 1, 1, 960, 540}},
    {KitScalingWhole, 1920, 1050, {480, 255, 960, 540, 960, 540}},
    {KitScalingWhole, 1366, 768, {203, 114, 960, 540, 960, 540}},
    {KitScalingWhole, 2560, 1440, {320, 180, 1920, 1080, 1920, 1080}},
    {KitScalingWhole, 960, 540, {0, 0, 960, 540, 960, 540}},
    {KitScalingWhole, 800, 600, {0, 75, 800, 450, 800, 450}},  // smaller: the largest fit, no filtering
};

TEST(FrameFit, SharpFillsTheScreenThroughTheNextWholeStepWholeKeepsWholeSteps) {
  for (const FitCase& c : kCases) {
    const FrameFit f = FitFrame(c.scaling, c.outW, c.outH, 8);
    EXPECT_EQ(f.x, c.want.x) << Name(c);
    EXPECT_EQ(f.y, c.want.y) << Name(c);
    EXPECT_EQ(f.width, c.want.width) << Name(c);
    EXPECT_EQ(f.height, c.want.height) << Name(c);
    EXPECT_EQ(f.stepWidth, c.want.stepWidth) << Name(c);
    EXPECT_EQ(f.stepHeight, c.want.stepHeight) << Name(c);
  }
  // A renderer whose textures cannot hold the next step stops at its limit.
  const FrameFit capped = FitFrame(KitScalingSharp, 2560, 1440, 2);
  EXPECT_EQ(capped.stepWidth, 1920);
  EXPECT_EQ(capped.width, 2560);
}

// Every frame pixel is under the pointer exactly where it is shown: the first
// window pixel that shows frame column (row) k maps back to k and the one
// before it to k - 1; the bars map outside the frame.
TEST(FrameFit, ThePointerMapsToThePixelShownUnderIt) {
  for (const FitCase& c : kCases) {
    if (c.outW < 960 || c.outH < 540) continue;
    const FrameFit f = FitFrame(c.scaling, c.outW, c.outH, 8);
    const WindowGeometry g{c.outW, c.outH, c.outW, c.outH};
    int x = 0, y = 0;
    for (int k = 0; k < 960; ++k) {
      int wx = 0, wy = 0;
      FrameToWindow(f, g, k, k * 540 / 960, &wx, &wy);
      WindowToFrame(f, g, wx + 0.5, wy + 0.5, &x, &y);
      ASSERT_EQ(x, k) << Name(c);
      ASSERT_EQ(y, k * 540 / 960) << Name(c);
      WindowToFrame(f, g, wx - 0.5, wy - 0.5, &x, &y);
      ASSERT_EQ(x, k - 1) << Name(c);
    }
    WindowToFrame(f, g, f.x + f.width - 0.5, f.y + f.height - 0.5, &x, &y);
    EXPECT_EQ(x, 959) << Name(c);
    EXPECT_EQ(y, 539) << Name(c);
    WindowToFrame(f, g, f.x + f.width + 0.5, f.y + f.height + 0.5, &x, &y);
    EXPECT_GE(x, 960) << Name(c);
    EXPECT_GE(y, 540) << Name(c);
    if (f.x > 0) {
      WindowToFrame(f, g, f.x - 0.5, 0, &x, &y);
      EXPECT_LT(x, 0) << Name(c);
    }
  }
}

TEST(FrameFit, HighDensityAndSmallWindowsMapThroughTheDrawablePixels) {
  // A 960 x 525 window whose drawable area is 1920 x 1050: a window point
  // spans two pixels.
  const FrameFit dense = FitFrame(KitScalingSharp, 1920, 1050, 8);
  const WindowGeometry g{960, 525, 1920, 1050};
  int x = 0, y = 0;
  WindowToFrame(dense, g, 480.5, 262.5, &x, &y);  // pixel (961, 525): 934 and 525 into the picture
  EXPECT_EQ(x, 480);
  EXPECT_EQ(y, 270);
  WindowToFrame(dense, g, 13.0, 0.0, &x, &y);  // the picture's left edge
  EXPECT_EQ(x, -1);
  WindowToFrame(dense, g, 13.6, 0.0, &x, &y);
  EXPECT_EQ(x, 0);

  // 800 x 600: a window pixel covers more than one frame pixel; the corners
  // still map to the frame's corners and the bars outside it.
  const FrameFit small = FitFrame(KitScalingSharp, 800, 600, 8);
  const WindowGeometry s{800, 600, 800, 600};
  WindowToFrame(small, s, 0.5, 75.5, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  WindowToFrame(small, s, 799.5, 524.5, &x, &y);
  EXPECT_EQ(x, 959);
  EXPECT_EQ(y, 539);
  WindowToFrame(small, s, 400.5, 74.5, &x, &y);
  EXPECT_LT(y, 0);
}
}  // namespace
