// Forwards the kit operations that differ between backends to the installed one.
#include "platform/kit.h"

#include <ctime>

#include "platform/kit_backend.h"

namespace {
// Null until KitUseBackend is called; every forwarding call below then returns its fallback (-1, 0
// or nothing) instead of calling through.
KitBackend* g_backend = nullptr;
// Kept even before a backend exists so that KitInit can pass it to Init. Later calls also switch
// the installed backend at once.
int g_windowed = 1;
}  // namespace

void KitUseBackend(KitBackend* backend) { g_backend = backend; }
KitBackend* KitActiveBackend() { return g_backend; }

// Settings the game passes for completeness; nothing here depends on them.
void KitSetLogOutput(int) {}
void KitSetScreenMode(int, int, int, int) {}
void KitSetWindowIcon(int) {}
void KitSetUseDeviceInput(int) {}

void KitSetMouseCursorVisible(int visible) {
  if (g_backend) g_backend->SetMouseCursorVisible(visible);
}
void KitSetWindowMode(int windowed) {
  g_windowed = windowed;
  if (g_backend) g_backend->SetWindowed(windowed);
}
void KitSetWindowIconPixels(const uint8_t* rgba, int width, int height) {
  // A null pixel pointer or a non-positive width or height is not passed on.
  if (g_backend && rgba && width > 0 && height > 0) g_backend->SetWindowIcon(rgba, width, height);
}
void KitSetScaling(int mode) {
  if (g_backend) g_backend->SetScaling(mode);
}

int KitInit() {
  if (!g_backend) return -1;
  // Init gets an empty title, and any nonzero result from the backend becomes -1.
  return g_backend->Init(g_windowed, "") == 0 ? 0 : -1;
}

void* KitGetWindowHandle() { return g_backend ? g_backend->WindowHandle() : nullptr; }
void KitSetWindowTitle(const char* utf8) {
  if (g_backend) g_backend->SetWindowTitle(utf8);
}
int KitProcessMessages() { return g_backend ? g_backend->ProcessMessages() : -1; }
void KitEnd() {
  if (g_backend) g_backend->End();
}

int KitMessageBox(const char* text, const char* caption, KitMessageKind kind) {
  return g_backend ? g_backend->MessageBox(text, caption, kind) : 0;
}

// Masked to 31 bits so the value is never negative: 2^31 ms wraps back to 0.
int32_t KitGetTickMs() { return static_cast<int32_t>((KitGetTimeUs() / 1000) & 0x7FFFFFFF); }
int64_t KitGetTimeUs() { return g_backend ? g_backend->TimeUs() : 0; }
// Without a backend this falls back to the machine's calendar, while the other clock calls return
// 0.
int64_t KitGetCalendarSeconds() { return g_backend ? g_backend->CalendarSeconds() : std::time(nullptr); }
void KitSleepUs(int64_t us) {
  // Zero or negative sleeps never reach the backend, so they add nothing to a headless run's slept
  // time.
  if (g_backend && us > 0) g_backend->SleepUs(us);
}

namespace {
// Set during a frame by KitFocusGridInUse and consumed by the next sample, so a screen must call
// it every frame to keep the d-pad stepping the focus.
bool g_focusGrid = false;
}  // namespace
void KitFocusGridInUse() { g_focusGrid = true; }
void KitNextInputSample() {
  if (g_backend) g_backend->NextInputSample(g_focusGrid);
  // Cleared even without a backend, so the flag never carries over into a later frame.
  g_focusGrid = false;
}
int KitIsKeyDown(int keyCode) { return g_backend ? g_backend->IsKeyDown(keyCode) : 0; }
int KitIsKeyPressed(int keyCode) { return g_backend ? g_backend->IsKeyPressed(keyCode) : 0; }
int KitGetMouseButtons() { return g_backend ? g_backend->MouseButtons() : 0; }
int KitGetMousePresses() { return g_backend ? g_backend->MousePresses() : 0; }
// The outputs are zeroed first, so a caller without a backend gets (0, 0).
void KitGetMousePosition(int* x, int* y) {
  *x = 0;
  *y = 0;
  if (g_backend) g_backend->MousePosition(x, y);
}
int KitGetTouchCount() { return g_backend ? g_backend->TouchCount() : 0; }
void KitGetTouchPoint(int index, int* x, int* y) {
  *x = 0;
  *y = 0;
  if (g_backend) g_backend->TouchPoint(index, x, y);
}
int KitGetWheelNotches(int clear) { return g_backend ? g_backend->WheelNotches(clear) : 0; }
int KitInputText(int x, int y, int maxBytes, char* buffer, int cancelAllowed) {
  return g_backend ? g_backend->InputText(x, y, maxBytes, buffer, cancelAllowed) : -1;
}

namespace {
int g_soundLoadMode = KitSoundDecoded;
}
void KitSetSoundLoadMode(int mode) { g_soundLoadMode = mode; }
// The backend receives whatever load mode was set most recently at load time; the buffer count and
// the last argument are dropped.
int KitLoadSoundFromMemory(const void* bytes, size_t count, int, int) {
  return g_backend ? g_backend->LoadSound(bytes, count, g_soundLoadMode) : -1;
}
int KitPlaySound(int handle, int playType, int fromStart) {
  return g_backend ? g_backend->PlaySound(handle, playType, fromStart) : -1;
}
int KitStopSound(int handle) { return g_backend ? g_backend->StopSound(handle) : -1; }
int KitIsSoundPlaying(int handle) { return g_backend ? g_backend->IsSoundPlaying(handle) : 0; }
// The kit takes the volume first but the backend takes the handle first, so the arguments are
// swapped here.
int KitSetSoundVolume(int volume, int handle) {
  return g_backend ? g_backend->SetSoundVolume(handle, volume) : -1;
}
int KitDeleteSound(int handle) { return g_backend ? g_backend->DeleteSound(handle) : -1; }
