// A game controller read as the input the screens already know, so no screen
// needs code of its own for it. The left stick moves the pointer (faster the
// longer it is held, about one screen width a second at full tilt), the d-pad
// does too unless the screen steps a focus grid with the arrow keys (it
// presses them either way), and the right stick turns the wheel. A is the
// left mouse button and B the right (pressed where the pointer is, held while
// held), X is Ctrl, Y Escape, Back F1 (help), Start F2 (options), and the
// shoulders one wheel notch each, up and down. Once the d-pad has stepped a
// focus grid, A is Enter (choosing the focused entry) until the pointer moves.
#pragma once

#include "platform/input_latch.h"

enum class PadButton { kA, kB, kX, kY, kBack, kStart, kLeftShoulder, kRightShoulder, kUp, kDown, kLeft, kRight };
enum class PadAxis { kLeftX, kLeftY, kRightX, kRightY };

class GamePad {
 public:
  // A button went down or up; A and B press where the pointer is.
  void Button(PadButton button, bool down, LatchedInput& input, int pointerX, int pointerY);
  void Axis(PadAxis axis, int value);  // -32768..32767, y down
  // `seconds` of time went by: the pointer moves (it starts from the mouse's
  // (mouseX, mouseY), or the screen's middle when that is off the screen)
  // and wheel notches go to `wheel` (positive up). With `focusGrid` the d-pad
  // leaves the pointer alone.
  void Advance(double seconds, bool focusGrid, int mouseX, int mouseY, int* wheel);
  // Once the pad moved the pointer it is the pointer, until the mouse moves.
  bool PointerActive() const { return pointerActive_; }
  int PointerX() const { return static_cast<int>(x_); }
  int PointerY() const { return static_cast<int>(y_); }
  void MouseMoved() { pointerActive_ = false, steering_ = false; }
  // The controller went away: what it held lets go, no press is lost.
  void Removed(LatchedInput& input);

  static constexpr double kTopSpeed = 960.0;  // pixels a second at full tilt, once up to speed

 private:
  static constexpr int kButtonCount = 12;
  static constexpr int kAxisCount = 4;
  void Release(PadButton button, LatchedInput& input);
  int WheelNotches(double seconds);
  int axes_[kAxisCount] = {};
  bool down_[kButtonCount] = {};
  bool pointerActive_ = false;
  bool focusGrid_ = false;  // the last sample's screen steps a focus grid
  bool steering_ = false;   // the d-pad stepped it since the pointer last moved
  bool aIsEnter_ = false;   // how the A held now was pressed
  double x_ = 0, y_ = 0;
  double movingSeconds_ = 0;  // how long the pointer has been moving
  int shoulderNotches_ = 0;
  bool wheelTilted_ = false;
  double wheelDue_ = 0;  // the right stick's part notch
};
