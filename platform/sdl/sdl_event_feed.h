// Input events put on SDL's queue the way the system sends them, so tests
// drive the real kit through SDL's own event path (after KitInit; a display-
// less video driver is enough). Window coordinates are pixels of the window,
// finger coordinates 0..1 over it.
#pragma once

#include <cstdint>

#include "platform/game_pad.h"

namespace sdl_feed {
enum Button { kLeft = 1, kRight = 3 };
void MouseButton(int button, bool down, int windowX, int windowY);
void MouseMotion(int windowX, int windowY);
void Key(int kitKey, bool down);
void Finger(int64_t fingerId, bool down, float x, float y);
void FocusLost();
// A virtual game controller plugged in (SDL announces it as a real one):
// 0, or -1 when SDL cannot make one. PadButton and PadAxis push its events.
int AttachPad();
void DetachPad();
void PadButtonEvent(PadButton button, bool down);
void PadAxisEvent(PadAxis axis, int value);
}  // namespace sdl_feed
