/*
 * Maps controller buttons and sticks onto a LatchedInput and a pointer of its own. Button turns
 * most presses into keys or mouse buttons at once, while Axis only stores raw values. Advance, run
 * once per input sample, reads the stored axes to move the pointer and turn the wheel. steering_
 * links the two: a d-pad step on a focus grid makes A press Enter, and any pointer motion or a
 * screen without a grid ends that.
 */
#include "platform/game_pad.h"

#include <algorithm>
#include <cmath>

#include "platform/kit_keys.h"

namespace {
constexpr double kDeadZone = 0.25;       // of full tilt: sticks rarely rest at 0
constexpr double kStartFraction = 0.35;  // of the top speed when the pointer starts moving
constexpr double kRampSeconds = 0.25;    // to the top speed
constexpr double kNotchesPerSecond = 5;  // the right stick at full tilt
constexpr int kScreenWidth = 960, kScreenHeight = 540;

// The kit key a button stands for; 0 for the mouse buttons and the wheel.
int KeyFor(PadButton b) {
  switch (b) {
    case PadButton::kX: return KitKeyLeftCtrl;
    case PadButton::kY: return KitKeyEscape;
    case PadButton::kBack: return KitKeyF1;
    case PadButton::kStart: return KitKeyF2;
    case PadButton::kUp: return KitKeyUp;
    case PadButton::kDown: return KitKeyDown;
    case PadButton::kLeft: return KitKeyLeft;
    case PadButton::kRight: return KitKeyRight;
    default: return 0;
  }
}

// A stick's two axes as a tilt of 0..1 past the dead zone, direction kept.
void Tilt(int rawX, int rawY, double* x, double* y) {
  const double fx = std::clamp(rawX / 32767.0, -1.0, 1.0), fy = std::clamp(rawY / 32767.0, -1.0, 1.0);
  // At half tilt the length is 0.625, so t = (0.625 - 0.25) / 0.75 = 0.5 and the result is 0.25;
  // full tilt gives 1.
  const double length = std::hypot(fx, fy);
  if (length <= kDeadZone) {
    *x = *y = 0;
    return;
  }
  // Past the dead zone the tilt grows from 0 again, and squared, for fine aim.
  const double t = std::min(1.0, (length - kDeadZone) / (1 - kDeadZone));
  *x = fx / length * t * t;
  *y = fy / length * t * t;
}
}  // namespace

void GamePad::Button(PadButton button, bool down, LatchedInput& input, int pointerX, int pointerY) {
  const int index = static_cast<int>(button);
  // A repeated report of the same state does nothing, so each press and each release is sent once.
  if (down == down_[index]) return;
  down_[index] = down;
  if (!down) {
    Release(button, input);
    return;
  }
  const bool dpad = button == PadButton::kUp || button == PadButton::kDown || button == PadButton::kLeft ||
                    button == PadButton::kRight;
  // The d-pad still presses its arrow key below; steering only changes what A does.
  if (dpad && focusGrid_) steering_ = true;
  switch (button) {
    case PadButton::kA:
      // Remembered so the release matches the press, even if steering ends while A is held.
      aIsEnter_ = steering_;
      if (aIsEnter_)
        input.SetKey(KitKeyEnter, true);
      else
        input.SetButton(0, true, pointerX, pointerY);
      break;
    case PadButton::kB: input.SetButton(1, true, pointerX, pointerY); break;
    // Counted here and paid out by the next WheelNotches.
    case PadButton::kLeftShoulder: ++shoulderNotches_; break;
    case PadButton::kRightShoulder: --shoulderNotches_; break;
    default: input.SetKey(KeyFor(button), true); break;
  }
}

void GamePad::Release(PadButton button, LatchedInput& input) {
  if (button == PadButton::kA && aIsEnter_)
    input.SetKey(KitKeyEnter, false);
  else if (button == PadButton::kA)
    input.SetButton(0, false, 0, 0);
  else if (button == PadButton::kB)
    input.SetButton(1, false, 0, 0);
  else if (KeyFor(button))
    input.SetKey(KeyFor(button), false);
}

void GamePad::Axis(PadAxis axis, int value) { axes_[static_cast<int>(axis)] = value; }

int GamePad::WheelNotches(double seconds) {
  double wx = 0, wy = 0;
  // Axes 2 and 3 are the right stick.
  Tilt(axes_[2], axes_[3], &wx, &wy);
  if (wy == 0) {
    wheelTilted_ = false;
    wheelDue_ = 0;
  } else {
    // Up is a negative y but gives positive notches.
    if (!wheelTilted_) wheelDue_ = wy < 0 ? 1 : -1;  // the first notch at once
    wheelTilted_ = true;
    // Full tilt up for 0.1 s from rest gives a due of 1 + 0.5 = 1.5, so one notch now with 0.5
    // carried; the next 0.1 s brings it to 1.0, one notch more.
    wheelDue_ -= wy * kNotchesPerSecond * seconds;
  }
  const int notches = static_cast<int>(wheelDue_) + shoulderNotches_;
  // Truncation toward zero keeps the part notch's sign, so it works for either direction.
  wheelDue_ -= static_cast<int>(wheelDue_);
  shoulderNotches_ = 0;
  return notches;
}

void GamePad::Advance(double seconds, bool focusGrid, int mouseX, int mouseY, int* wheel) {
  *wheel += WheelNotches(seconds);
  focusGrid_ = focusGrid;
  double dx = 0, dy = 0;
  Tilt(axes_[0], axes_[1], &dx, &dy);
  // Stick motion, or a screen without a focus grid, hands A back to the mouse button.
  if (dx != 0 || dy != 0 || !focusGrid) steering_ = false;
  if (!focusGrid) {
    const auto held = [&](PadButton b) { return down_[static_cast<int>(b)] ? 1.0 : 0.0; };
    dx += held(PadButton::kRight) - held(PadButton::kLeft);
    dy += held(PadButton::kDown) - held(PadButton::kUp);
  }
  const double length = std::hypot(dx, dy);
  // Standing still restarts the ramp; the pointer stays active.
  if (length == 0) {
    movingSeconds_ = 0;
    return;
  }
  // A diagonal d-pad, or stick plus d-pad, is cut to unit length, so it moves no faster than full
  // tilt.
  if (length > 1) dx /= length, dy /= length;
  if (!pointerActive_) {
    const bool onScreen = mouseX >= 0 && mouseY >= 0 && mouseX < kScreenWidth && mouseY < kScreenHeight;
    x_ = onScreen ? mouseX : kScreenWidth / 2;
    y_ = onScreen ? mouseY : kScreenHeight / 2;
    pointerActive_ = true;
  }
  movingSeconds_ += seconds;
  // The pointer starts at 0.35 of top speed, reaches 0.35 + 0.65 * 0.4 = 0.61 after 0.1 s, and is
  // at full speed after 0.25 s.
  const double ramp = std::min(1.0, kStartFraction + (1 - kStartFraction) * movingSeconds_ / kRampSeconds);
  x_ = std::clamp(x_ + dx * kTopSpeed * ramp * seconds, 0.0, kScreenWidth - 1.0);
  y_ = std::clamp(y_ + dy * kTopSpeed * ramp * seconds, 0.0, kScreenHeight - 1.0);
}

void GamePad::Removed(LatchedInput& input) {
  for (int i = 0; i < kButtonCount; ++i)
    if (down_[i]) {
      down_[i] = false;
      Release(static_cast<PadButton>(i), input);
    }
  std::fill(std::begin(axes_), std::end(axes_), 0);
  movingSeconds_ = wheelDue_ = 0;
  wheelTilted_ = false;
  shoulderNotches_ = 0;
}
