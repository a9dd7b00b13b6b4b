/*
 * Fills the frame surface with a diagnostic page every frame. Text lines show the frame clock
 * values, the held, pressed and repeat bit sets, the pointer, the wheel, the held key codes and
 * the touch points. Crosses mark each touch and the pointer, and shrinking squares mark the click
 * flashes. It only reads the shared state, except that it counts flash timers down and keeps a
 * running wheel total.
 */
#include "shell/input_viewer.h"

#include <cstdio>

#include "platform/kit.h"
#include "render/area.h"
#include "render/renderer.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"

namespace {
// Pixels pack three 5-bit fields at shifts 10, 5 and 0; 0x7FFF sets all three to 31.
constexpr Pixel kBackground = (2 << 10) | (3 << 5) | 6;
constexpr Pixel kText = 0x7FFF;
constexpr Pixel kPointer = 31 << 5;
constexpr Pixel kTouch = 31 << 10 | 20 << 5;
constexpr Pixel kFlash = 31 << 10 | 31 << 5;
int g_wheelTotal = 0;

void Line(int row, const char* text) {
  // Rows start 16 pixels in from the top left and are one kit text line apart.
  KitDrawTextInto(FrameSurface.pixels, FrameSurface.width, FrameSurface.height, 16,
                  16 + row * KitTextLineHeight(), text, kText);
}

void Cross(int x, int y, Pixel colour) {
  // Two 17-pixel lines cross at the point, reaching 8 pixels to each side.
  FillRect(FrameSurface, FrameSurface, x - 8, y, 17, 1, colour);
  FillRect(FrameSurface, FrameSurface, x, y - 8, 1, 17, colour);
}
}  // namespace

int InputViewerFrame(int frame) {
  FillRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight, kBackground);
  g_wheelTotal += Input.wheel;
  char text[256];
  int row = 0;
  std::snprintf(text, sizeof text, "frame %d  counter %u  anim %u  fps %u", frame, FrameCounter,
                AnimTicks, FrameRateEstimate());
  Line(row++, text);
  std::snprintf(text, sizeof text, "phase64 %2d  phase32 %2d  phase16 %d  phase12 %d  pulseA %.3f  pulseB %.3f",
                Phase64, Phase32, Phase16, Phase12, PulseA, PulseB);
  Line(row++, text);
  std::snprintf(text, sizeof text, "held %05X  pressed %05X  repeat %05X", InputHeld, InputPressed,
                InputRepeat);
  Line(row++, text);
  std::snprintf(text, sizeof text, "mouse %d,%d  moved %d  wheel %d (total %d)", Input.mouseX,
                Input.mouseY, Input.moved, Input.wheel, g_wheelTotal);
  Line(row++, text);

  int at = std::snprintf(text, sizeof text, "keys");
  // Stops adding codes when fewer than 4 bytes remain, the room a space, two digits and the
  // terminator take.
  for (int key = 1; key < 256 && at < static_cast<int>(sizeof text) - 4; ++key)
    if (KitIsKeyDown(key)) at += std::snprintf(text + at, sizeof text - at, " %02X", key);
  Line(row++, text);

  const int touches = KitGetTouchCount();
  at = std::snprintf(text, sizeof text, "touches %d", touches);
  // Keeps 16 bytes in reserve for each point's text.
  for (int i = 0; i < touches && at < static_cast<int>(sizeof text) - 16; ++i) {
    int x, y;
    KitGetTouchPoint(i, &x, &y);
    at += std::snprintf(text + at, sizeof text - at, "  %d,%d", x, y);
    Cross(x, y, kTouch);
  }
  Line(row++, text);
  // Using row + 1 leaves a blank line before the help text.
  Line(row + 1, "F8 screenshot   Shift no frame limit   left Shift frame rate   Alt+Enter full screen");

  for (ClickFlash& f : ClickFlashes)
    if (f.timer > 0) {
      // Adding 37 and 30 back centres the square where the button was held; a timer of 5 gives a
      // 10-pixel square, then 8, 6, 4 and 2.
      FillRect(FrameSurface, FrameSurface, f.x + 37 - f.timer, f.y + 30 - f.timer, f.timer * 2,
               f.timer * 2, kFlash);
      --f.timer;
    }
  Cross(Input.mouseX, Input.mouseY, kPointer);
  return 0;
}
