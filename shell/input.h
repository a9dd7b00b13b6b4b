// Input sampled once per frame into bit sets (held, newly pressed, and an
// auto-repeating pulse), the pointer position, and the click flashes the game
// cursor draws.
#pragma once

#include <cstdint>

enum InputBit : uint32_t {
  kInputLeftButton = 0x1,  // also forced on while two or more touches are down
  kInputRightButton = 0x2,
  kInputRightButtonCopy = 0x4,
  kInputUp = 0x8,
  kInputDown = 0x10,
  kInputLeft = 0x20,
  kInputRight = 0x40,
  kInputSpace = 0x80,
  kInputEnter = 0x100,
  kInputEscape = 0x200,
  kInputTab = 0x400,
  kInputCtrl = 0x800,
  kInputShift = 0x1000,
  kInputW = 0x2000,
  kInputD = 0x4000,
  kInputX = 0x8000,
  kInputA = 0x10000,
  kInputS = 0x20000,
  kInputZ = 0x40000,
};

extern uint32_t InputHeld;     // held this frame
extern uint32_t InputPressed;  // went from released to held this frame
extern uint32_t InputRepeat;   // pulsed: on a press, 11 frames later, then every frame

struct InputState {
  int32_t mouseX, mouseY;        // 0..959, 0..539
  int32_t previousX, previousY;  // where the pointer was when it last moved
  int32_t wheel;                 // notches this frame
  uint32_t repeatCombination;    // the held set the repeat timer follows
  uint8_t repeatTimer;           // frames to the next pulse
  uint8_t moved;                 // 1 from a move until the next repeat pulse
};
extern InputState Input;

// Spots where a button was held, fading over 5 frames; a record is free while
// its timer is 0.
struct ClickFlash {
  int16_t x, y;
  uint8_t timer;
  uint8_t pad;
};
constexpr int kClickFlashCount = 32;
extern ClickFlash ClickFlashes[kClickFlashCount];

// One sample: pointer, touches, buttons, wheel, keys, presses, repeat, moved.
void UpdateInput();
// Forgets held keys and buttons, pulses, wheel and the repeat state, so a click
// that ended a modal piece is not seen again.
void ClearInput();
void ClearClickFlashes();
// Waits, without presenting, until nothing is held. 0, or -1 when the window
// was closed.
int WaitInputRelease();
// The one-line name entry of the web ranking: buffer gets at most 24 bytes of
// Shift-JIS text and a 0. 0 entered, 1 cancelled or empty, -1 window closed.
int InputName(char* buffer);
