// What a kit backend provides: the window, the clock, input and sound. The
// screen images, the back buffer, the small font, files and random numbers are
// the same for every backend and live in the kit itself (kit_*.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "platform/kit.h"

// The back buffer every backend shows: 960 x 540 RGB555 pixels, no padding.
struct KitFrame {
  const uint16_t* pixels;
  int width;
  int height;
};

class KitBackend {
 public:
  virtual ~KitBackend() = default;

  // Window and messages.
  virtual int Init(int windowed, const char* titleUtf8) = 0;  // 0 or -1
  virtual void End() = 0;
  virtual void SetWindowTitle(const char* titleUtf8) = 0;
  virtual void* WindowHandle() = 0;
  virtual int ProcessMessages() = 0;  // -1 once closed
  virtual int MessageBox(const char* textUtf8, const char* captionUtf8, KitMessageKind kind) = 0;
  virtual void SetMouseCursorVisible(int visible) = 0;
  virtual void Present(const KitFrame& frame) = 0;
  // A backend without a window ignores these.
  virtual void SetScaling(int /*mode*/) {}  // KitScaling
  virtual void SetWindowed(int /*windowed*/) {}  // after Init: switch the open window
  virtual void SetWindowIcon(const uint8_t* /*rgba*/, int /*width*/, int /*height*/) {}

  // Clock.
  virtual int64_t TimeUs() = 0;
  virtual void SleepUs(int64_t us) = 0;
  virtual int64_t CalendarSeconds() { return std::time(nullptr); }

  // Input (kit.h: samples, presses).
  virtual void NextInputSample(bool focusGrid) = 0;
  virtual int IsKeyDown(int keyCode) = 0;
  virtual int IsKeyPressed(int keyCode) = 0;
  virtual int MouseButtons() = 0;
  virtual int MousePresses() = 0;
  virtual void MousePosition(int* x, int* y) = 0;
  virtual int TouchCount() = 0;
  virtual void TouchPoint(int index, int* x, int* y) = 0;
  virtual int WheelNotches(int clear) = 0;
  virtual int InputText(int x, int y, int maxBytes, char* buffer, int cancelAllowed) = 0;

  // Sound. Handles are backend-owned small integers >= 0.
  virtual int LoadSound(const void* bytes, size_t count, int loadMode) = 0;
  virtual int PlaySound(int handle, int playType, int fromStart) = 0;
  virtual int StopSound(int handle) = 0;
  virtual int IsSoundPlaying(int handle) = 0;
  virtual int SetSoundVolume(int handle, int volume) = 0;
  virtual int DeleteSound(int handle) = 0;
};

// The back buffer as it stands (for backends that draw over it, such as the
// modal text entry).
KitFrame KitBackBuffer();
