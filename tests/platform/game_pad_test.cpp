#include <gtest/gtest.h>

#include "platform/game_pad.h"
#include "platform/kit_keys.h"

// The pointer at full tilt crosses the 960-pixel screen in about a second:
// slow at first for aim, up to speed within a quarter second. A stick resting
// inside its dead zone moves nothing.
TEST(GamePad, FullTiltCrossesTheScreenInAboutASecond) {
  GamePad pad;
  LatchedInput input;
  int wheel = 0;
  pad.Axis(PadAxis::kLeftX, 3000);  // a worn stick at rest
  pad.Advance(0.5, false, 0, 270, &wheel);
  EXPECT_FALSE(pad.PointerActive());

  pad.Axis(PadAxis::kLeftX, 32767);
  double seconds = 0;
  while (pad.PointerX() < 959 && seconds < 3) {
    pad.Advance(1.0 / 31, false, 0, 270, &wheel);
    seconds += 1.0 / 31;
  }
  EXPECT_GT(seconds, 0.9);
  EXPECT_LT(seconds, 1.2);
  EXPECT_EQ(pad.PointerY(), 270);
  EXPECT_EQ(wheel, 0);

  // Half tilt is much slower than half speed: fine aim near the middle.
  GamePad slow;
  slow.Axis(PadAxis::kLeftY, 16384);
  for (int i = 0; i < 31; ++i) slow.Advance(1.0 / 31, false, 480, 0, &wheel);
  EXPECT_GT(slow.PointerY(), 50);
  EXPECT_LT(slow.PointerY(), 300);
}

// Once the d-pad has stepped a focus grid, A chooses the focused entry
// (Enter) rather than clicking where the pointer rests; when the stick moves
// the pointer, A is the left button again.
TEST(GamePad, AfterTheDpadStepsAFocusGridAIsEnter) {
  GamePad pad;
  LatchedInput input;
  int wheel = 0;
  pad.Advance(0.03, true, 100, 100, &wheel);  // a screen with a focus grid
  pad.Button(PadButton::kDown, true, input, 100, 100);
  pad.Button(PadButton::kDown, false, input, 100, 100);
  pad.Button(PadButton::kA, true, input, 100, 100);
  input.NextSample();
  EXPECT_EQ(input.KeyDown(KitKeyEnter), 1);
  EXPECT_EQ(input.Buttons(), 0);
  pad.Button(PadButton::kA, false, input, 100, 100);
  input.NextSample();
  EXPECT_EQ(input.KeyDown(KitKeyEnter), 0);

  pad.Axis(PadAxis::kLeftX, 32767);
  pad.Advance(0.03, true, 100, 100, &wheel);
  pad.Axis(PadAxis::kLeftX, 0);
  pad.Button(PadButton::kA, true, input, 100, 100);
  input.NextSample();
  EXPECT_EQ(input.Buttons(), 1);
  EXPECT_EQ(input.KeyDown(KitKeyEnter), 0);
}
