#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_keys.h"
#include "platform/sdl/sdl_event_feed.h"
#include "platform/sdl/sdl_kit.h"
#include "shell/input.h"

// Quick input through the real kit: events pushed on SDL's queue (the
// display-less driver, whose window is 960 x 540, so window and screen
// pixels agree), one message round and one input sample a frame, read as the
// screens read it. A press and its release within one frame must still act.
namespace {
struct Frame {
  std::function<void()> events;  // pushed before the frame's message round
  uint32_t held, pressed;        // of kWatched
  int x, y;                      // the pointer
};
struct Case {
  const char* name;
  std::vector<Frame> frames;
};
constexpr uint32_t kWatched = kInputLeftButton | kInputRightButton | kInputEnter | kInputCtrl;
constexpr uint32_t kHeldLeft = kInputLeftButton, kHeldRight = kInputRightButton;
using namespace sdl_feed;

TEST(SdlKitInput, PressesWithinOneFrameAreNotLost) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlKit kit;
  KitUseBackend(&kit);
  KitSetWindowMode(1);
  ASSERT_EQ(KitInit(), 0);
  const auto nothing = [] {};
  const Case cases[] = {
      {"a click: pressed here, released over there",
       {{[] {
          MouseMotion(100, 200);
          MouseButton(kLeft, true, 100, 200);
          MouseMotion(300, 310);
          MouseButton(kLeft, false, 300, 310);
        },
         kHeldLeft, kHeldLeft, 100, 200},
        {nothing, 0, 0, 300, 310}}},
      {"press, release, press: the second press shows the next frame",
       {{[] {
          MouseButton(kLeft, true, 10, 10);
          MouseButton(kLeft, false, 10, 10);
          MouseButton(kLeft, true, 20, 20);
        },
         kHeldLeft, kHeldLeft, 10, 10},
        {nothing, kHeldLeft, kHeldLeft, 20, 20},
        {nothing, kHeldLeft, 0, 20, 20},
        {[] { MouseButton(kLeft, false, 20, 20); }, 0, 0, 20, 20}}},
      {"two whole clicks in one frame",
       {{[] {
          for (int i = 0; i < 2; ++i) {
            MouseButton(kLeft, true, 50, 60);
            MouseButton(kLeft, false, 50, 60);
          }
        },
         kHeldLeft, kHeldLeft, 50, 60},
        {nothing, kHeldLeft, kHeldLeft, 50, 60},
        {nothing, 0, 0, 50, 60}}},
      {"a right click",
       {{[] {
          MouseButton(kRight, true, 70, 80);
          MouseButton(kRight, false, 70, 80);
        },
         kHeldRight, kHeldRight, 70, 80},
        {nothing, 0, 0, 70, 80}}},
      {"a key tap",
       {{[] {
          Key(KitKeyEnter, true);
          Key(KitKeyEnter, false);
        },
         kInputEnter, kInputEnter, 70, 80},
        {nothing, 0, 0, 70, 80}}},
      {"a finger tap",
       {{[] {
          Finger(7, true, 0.25f, 0.5f);
          Finger(7, false, 0.25f, 0.5f);
        },
         kHeldLeft, kHeldLeft, 240, 270},
        {nothing, 0, 0, 240, 270}}},
      {"a press as the window loses the focus: seen once, not stuck",
       {{[] {
          MouseButton(kLeft, true, 400, 100);
          Key(KitKeyLeftCtrl, true);
          FocusLost();
        },
         kHeldLeft | kInputCtrl, kHeldLeft | kInputCtrl, 400, 100},
        {nothing, 0, 0, 400, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearInput();
    for (size_t i = 0; i < c.frames.size(); ++i) {
      SCOPED_TRACE(i);
      const Frame& f = c.frames[i];
      f.events();
      ASSERT_EQ(KitProcessMessages(), 0);
      UpdateInput();
      EXPECT_EQ(InputHeld & kWatched, f.held);
      EXPECT_EQ(InputPressed & kWatched, f.pressed);
      EXPECT_EQ(Input.mouseX, f.x);
      EXPECT_EQ(Input.mouseY, f.y);
    }
  }
  KitEnd();
  KitUseBackend(nullptr);
}

// A game controller through the real kit: SDL announces a virtual one, and
// its button and stick events come through SDL's queue as a real one's do.
// Every button stands for input the screens already know.
TEST(SdlKitInput, AGameControllerIsMouseKeysAndWheel) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlKit kit;
  KitUseBackend(&kit);
  KitSetWindowMode(1);
  ASSERT_EQ(KitInit(), 0);
  ASSERT_EQ(AttachPad(), 0);
  MouseMotion(100, 120);
  const auto frame = [] {
    KitSleepUs(30000);
    ASSERT_EQ(KitProcessMessages(), 0);
    UpdateInput();
  };
  ClearInput();
  frame();

  struct Row {
    const char* name;
    PadButton button;
    uint32_t held;  // the input bits it holds
    int key;        // or the kit key it presses
    int wheel;      // or the notches it turns
  };
  const Row rows[] = {
      {"A: the left button", PadButton::kA, kInputLeftButton, 0, 0},
      {"B: the right button", PadButton::kB, kInputRightButton | kInputRightButtonCopy, 0, 0},
      {"X: Ctrl", PadButton::kX, kInputCtrl, 0, 0},
      {"Y: Escape", PadButton::kY, kInputEscape, 0, 0},
      {"Back: F1, the help", PadButton::kBack, 0, KitKeyF1, 0},
      {"Start: F2, the options", PadButton::kStart, 0, KitKeyF2, 0},
      {"LB: the floor above", PadButton::kLeftShoulder, 0, 0, 1},
      {"RB: the floor below", PadButton::kRightShoulder, 0, 0, -1},
      {"d-pad: the arrow keys", PadButton::kUp, kInputUp, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PadButtonEvent(r.button, true);  // pressed and released within one frame
    PadButtonEvent(r.button, false);
    frame();
    EXPECT_EQ(InputHeld, r.held);
    EXPECT_EQ(InputPressed, r.held);
    if (r.key) {
      EXPECT_EQ(KitIsKeyPressed(r.key), 1);
    }
    EXPECT_EQ(Input.wheel, r.wheel);
    EXPECT_EQ(Input.mouseX, 100);
    frame();
    EXPECT_EQ(InputHeld, 0u);
  }

  // The left stick moves the pointer with A held (a drag), and the mouse
  // takes the pointer back as soon as it moves.
  PadButtonEvent(PadButton::kA, true);
  PadAxisEvent(PadAxis::kLeftX, 32767);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(InputHeld, kInputLeftButton);
  EXPECT_GT(Input.mouseX, 110);
  EXPECT_EQ(Input.mouseY, 120);
  PadAxisEvent(PadAxis::kLeftX, 0);
  PadButtonEvent(PadButton::kA, false);
  MouseMotion(50, 60);
  frame();
  EXPECT_EQ(InputHeld, 0u);
  EXPECT_EQ(Input.mouseX, 50);

  // The right stick turns the wheel: up is the floor above.
  PadAxisEvent(PadAxis::kRightY, -32767);
  frame();
  EXPECT_GE(Input.wheel, 1);
  PadAxisEvent(PadAxis::kRightY, 0);
  frame();
  EXPECT_EQ(Input.wheel, 0);

  // The d-pad moves the pointer, unless the screen steps a focus grid.
  PadButtonEvent(PadButton::kRight, true);
  KitFocusGridInUse();
  frame();
  EXPECT_EQ(InputHeld, kInputRight);
  EXPECT_EQ(Input.mouseX, 50);
  frame();
  EXPECT_GT(Input.mouseX, 50);
  PadButtonEvent(PadButton::kRight, false);

  // Unplugged while A is held: nothing stays held; plugged in again, it works.
  PadButtonEvent(PadButton::kA, true);
  frame();
  EXPECT_EQ(InputHeld, kInputLeftButton);
  DetachPad();
  frame();
  EXPECT_EQ(InputHeld, 0u);
  ASSERT_EQ(AttachPad(), 0);
  frame();
  PadButtonEvent(PadButton::kY, true);
  frame();
  EXPECT_EQ(InputHeld, kInputEscape);
  PadButtonEvent(PadButton::kY, false);
  DetachPad();
  KitEnd();
  KitUseBackend(nullptr);
}
}  // namespace
