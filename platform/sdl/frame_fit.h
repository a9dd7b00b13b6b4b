// Where the 960 x 540 frame goes in a window, and the way back from window
// coordinates to frame pixels. Plain arithmetic, shared by the SDL backend's
// drawing, its pointer and its text-entry placement.
#pragma once

// Drawable pixels (the renderer's output) versus window coordinates: they
// differ on high-density displays, where a window point spans several pixels.
struct FrameFit {
  int x, y, width, height;    // the picture's rectangle in drawable pixels
  int stepWidth, stepHeight;  // the frame enlarged with nearest neighbour first
  // The enlargement then goes to width x height with linear filtering.
  bool Smooth() const { return stepWidth != width || stepHeight != height; }
};

// `scaling` is a KitScaling. Sharp: the largest aspect-kept size that fits,
// reached through the next whole-number step up (at most maxStep, the
// largest texture's limit). Whole: the largest whole-number step that fits,
// centred with black bars; a drawable smaller than the frame gets the largest
// aspect-kept fit. At least 1 x 1 for any output size.
FrameFit FitFrame(int scaling, int outputWidth, int outputHeight, int maxStep);

// Window coordinates (fractional: a pixel's centre is x + 0.5) to the frame
// pixel shown there. Outside the picture the result lies outside 0..959 x
// 0..539.
struct WindowGeometry {
  int windowWidth, windowHeight;  // in window coordinates
  int outputWidth, outputHeight;  // in drawable pixels
};
void WindowToFrame(const FrameFit& fit, const WindowGeometry& g, double windowX, double windowY, int* frameX,
                   int* frameY);
// The window coordinates of a frame point's top-left corner (rounded down).
void FrameToWindow(const FrameFit& fit, const WindowGeometry& g, int frameX, int frameY, int* windowX,
                   int* windowY);
