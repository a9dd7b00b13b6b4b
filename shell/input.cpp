/*
 * Samples the kit's pointer, touch and key state once per frame. UpdateInput rebuilds InputHeld
 * from scratch and derives InputPressed against the previous frame's held set. It also runs the
 * repeat timer that produces InputRepeat and records click flashes and pointer movement.
 * ClearInput and WaitInputRelease reset this state, so a modal piece does not see the click that
 * opened or closed it. InputName runs the kit's text entry for a ranking name and trims the result
 * to whole Shift-JIS characters.
 */
#include "shell/input.h"

#include <cstring>

#include "platform/kit.h"
#include "platform/kit_keys.h"
#include "render/geometry.h"
#include "render/renderer.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/text_entry_font.h"

uint32_t InputHeld = 0;
uint32_t InputPressed = 0;
uint32_t InputRepeat = 0;
InputState Input{};
ClickFlash ClickFlashes[kClickFlashCount]{};

namespace {
constexpr uint8_t kRepeatDelay = 12;  // a new combination pulses again 11 frames later
// The touch count of the last sample, used to keep a lifted finger's position for one frame.
int g_previousTouches = 0;

struct KeyBit {
  int key;
  uint32_t bit;
};
// Both Ctrl keys share one bit, and so do both Shift keys.
constexpr KeyBit kKeyBits[] = {
    {KitKeyUp, kInputUp},         {KitKeyDown, kInputDown},       {KitKeyLeft, kInputLeft},
    {KitKeyRight, kInputRight},   {KitKeySpace, kInputSpace},     {KitKeyEnter, kInputEnter},
    {KitKeyEscape, kInputEscape}, {KitKeyTab, kInputTab},         {KitKeyLeftCtrl, kInputCtrl},
    {KitKeyRightCtrl, kInputCtrl}, {KitKeyLeftShift, kInputShift}, {KitKeyRightShift, kInputShift},
    {KitKeyW, kInputW},           {KitKeyD, kInputD},             {KitKeyX, kInputX},
    {KitKeyA, kInputA},           {KitKeyS, kInputS},             {KitKeyZ, kInputZ},
};

// Fills InputHeld's pointer bits and returns the buttons newly pressed.
uint32_t SamplePointer() {
  uint32_t pressed = 0;
  const int touches = KitGetTouchCount();
  int x = Input.mouseX, y = Input.mouseY;
  // Two or more touches count as a held left button at the last touch, and they report no presses.
  if (touches >= 2) {
    InputHeld |= kInputLeftButton;
    KitGetTouchPoint(touches - 1, &x, &y);
  } else {
    const uint32_t buttons = static_cast<uint32_t>(KitGetMouseButtons()) & 3u;
    InputHeld |= buttons;
    pressed = static_cast<uint32_t>(KitGetMousePresses()) & buttons;
    // The right button is also reported on kInputRightButtonCopy, both when held and when pressed.
    if (pressed & kInputRightButton) pressed |= kInputRightButtonCopy;
    if (buttons & kInputRightButton) InputHeld |= kInputRightButtonCopy;
    if (touches == 1) {
      KitGetTouchPoint(0, &x, &y);
    } else if (!(g_previousTouches > 0 && !(buttons & kInputLeftButton))) {
      KitGetMousePosition(&x, &y);
    }
  }
  Input.mouseX = x;
  Input.mouseY = y;
  g_previousTouches = touches;
  return pressed;
}

void AddClickFlash() {
  int slot = 0;
  // Takes the first free record; with all 32 in use, slot 0 is overwritten.
  for (int i = 0; i < kClickFlashCount; ++i)
    if (ClickFlashes[i].timer == 0) {
      slot = i;
      break;
    }
  // Stored 37 pixels left of and 30 above the pointer, with a 5-frame timer.
  ClickFlashes[slot] = {static_cast<int16_t>(Input.mouseX - 37),
                        static_cast<int16_t>(Input.mouseY - 30), 5, 0};
}

void UpdateRepeat() {
  if (Input.repeatTimer != 0 && --Input.repeatTimer == 0) Input.repeatCombination = 0;
  InputRepeat = 0;
  if (InputHeld != 0) {
    // A new combination pulses and sets the timer to 12. It counts down to 2 without pulses,
    // reaches 1 on the eleventh frame after and pulses, then is put back to 2, so every following
    // frame pulses.
    if (InputHeld != Input.repeatCombination) {
      Input.repeatCombination = InputHeld;
      Input.repeatTimer = kRepeatDelay;
      InputRepeat = InputHeld;
    } else if (Input.repeatTimer < 2) {
      Input.repeatTimer = 2;
      InputRepeat = InputHeld;
    }
  } else if (Input.repeatCombination != 0) {
    Input.repeatCombination = 0;
    Input.repeatTimer = kRepeatDelay;
  } else if (Input.repeatTimer < 2) {
    Input.repeatTimer = 2;
  }
}
}  // namespace

void UpdateInput() {
  const uint32_t old = InputHeld;
  InputHeld = 0;
  InputPressed = 0;
  KitNextInputSample();
  // A press the kit shows again while the last frame still held the button
  // (a second click within one frame) is a new press too.
  uint32_t pressedAgain = SamplePointer();
  // Every frame a button is held lays a new flash.
  if (InputHeld & (kInputLeftButton | kInputRightButton)) AddClickFlash();
  Input.wheel = KitGetWheelNotches(1);
  const Rect screen{0, 0, kScreenWidth, kScreenHeight};
  // The system cursor shows only while the pointer is outside the 960 by 540 screen.
  KitSetMouseCursorVisible(PointInRect(Input.mouseX, Input.mouseY, screen) ? 0 : 1);
  for (const KeyBit& k : kKeyBits) {
    if (KitIsKeyDown(k.key)) InputHeld |= k.bit;
    if (KitIsKeyPressed(k.key)) pressedAgain |= k.bit;
  }
  // A bit counts as pressed if it is held now but was not last frame, or if the kit reported it as
  // pressed.
  InputPressed = (InputHeld & ~old) | pressedAgain;
  UpdateRepeat();
  if (Input.mouseX != Input.previousX || Input.mouseY != Input.previousY) {
    Input.moved = 1;
    Input.previousX = Input.mouseX;
    Input.previousY = Input.mouseY;
  } else if (InputRepeat != 0) {
    Input.moved = 0;
  }
}

void ClearInput() {
  InputHeld = InputPressed = InputRepeat = 0;
  Input.wheel = 0;
  Input.repeatCombination = 0;
  Input.repeatTimer = 0;
  Input.moved = 0;
}

void ClearClickFlashes() { std::memset(ClickFlashes, 0, sizeof ClickFlashes); }

int WaitInputRelease() {
  ClearInput();
  for (;;) {
    if (KitProcessMessages() == -1) return -1;
    TickFrameClock();
    UpdateInput();
    if (InputHeld == 0) return 0;
    // Polls every 10 ms without presenting, so the screen does not change meanwhile.
    KitSleepUs(10000);
  }
}

namespace {
bool IsSingleByte(uint8_t c) {
  // Tab, line breaks, printable ASCII and the half-width kana range 0xA1..0xDF take one byte; any
  // other byte starts a pair.
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF);
}
// Drops a lead byte whose partner did not fit. Walking the pairs from the
// start keeps a complete pair at the end, whose trail byte alone would look
// like a lead.
void CutSplitPair(char* text, int size) {
  // With size 24, a run of 23 single bytes followed by a lead at index 23 leaves no room for the
  // trail, so index 23 becomes 0.
  for (int i = 0; i < size && text[i] != 0;) {
    if (IsSingleByte(static_cast<uint8_t>(text[i]))) {
      ++i;
    } else if (i + 1 < size && text[i + 1] != 0) {
      i += 2;
    } else {
      text[i] = 0;
      return;
    }
  }
}
}  // namespace

int InputName(char* buffer) {
  constexpr int kNameBytes = 24;
  constexpr int kConfirmEffect = 3;
  constexpr int kCancelEffect = 5;
  // The 24 name bytes and the terminator start out zero.
  std::memset(buffer, 0, kNameBytes + 1);
  const int result = KitInputText(372, 140, kNameBytes, buffer, 1);
  if (result == -1) return -1;
  // Result 1 is a confirmation and plays the confirm effect; any other result except -1 plays the
  // cancel effect.
  PlayEffect(result == 1 ? kConfirmEffect : kCancelEffect);
  if (result == 1 && buffer[0] != 0) {
    // The entered name is drawn, and the frame is ended without the frame-rate overlay so the name
    // shows on screen as entered.
    DrawEntryText(372, 140, buffer, OverlayColour);
    if (EndFrame(1) == -1) return -1;
    CutSplitPair(buffer, kNameBytes);
    return 0;
  }
  ClearClickFlashes();
  return 1;
}
