// The game's kit backend on SDL2: a resizable 960 x 540 window (or desktop
// full screen, Alt+Enter toggles), the RGB555 frame scaled crisply with its
// aspect kept, keyboard, mouse, wheel and touch, the modal text entry, and
// sound through SdlAudio.
//
// For automated runs, DREADHALLOW_MESSAGE_ANSWER (when set) answers every
// message box without showing it: "1" for Yes/OK, anything else for No.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit_backend.h"
#include "platform/sdl/sdl_audio.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

class SdlKit : public KitBackend {
 public:
  SdlKit();
  ~SdlKit() override;
  SdlKit(const SdlKit&) = delete;
  SdlKit& operator=(const SdlKit&) = delete;

  int Init(int windowed, const char* titleUtf8) override;
  void End() override;
  void SetWindowTitle(const char* titleUtf8) override;
  void* WindowHandle() override { return window_; }
  int ProcessMessages() override;
  int MessageBox(const char* textUtf8, const char* captionUtf8, KitMessageKind kind) override;
  void SetMouseCursorVisible(int visible) override;
  void Present(const KitFrame& frame) override;
  int64_t TimeUs() override;
  void SleepUs(int64_t us) override;
  int IsKeyDown(int keyCode) override;
  int MouseButtons() override;
  void MousePosition(int* x, int* y) override;
  int TouchCount() override { return static_cast<int>(touches_.size()); }
  void TouchPoint(int index, int* x, int* y) override;
  int WheelNotches(int clear) override;
  int InputText(int x, int y, int maxBytes, char* buffer, int cancelAllowed) override;
  int LoadSound(const void* bytes, size_t count, int loadMode) override;
  int PlaySound(int handle, int playType, int fromStart) override;
  int StopSound(int handle) override;
  int IsSoundPlaying(int handle) override;
  int SetSoundVolume(int handle, int volume) override;
  int DeleteSound(int handle) override;

  // Where the 960 x 540 picture lies in the window's drawable area.
  struct Placement {
    int x, y, width, height;
  };
  // Largest whole-number scale that fits, else the largest aspect-kept fit;
  // centred, the rest black bars.
  static Placement PlaceFrame(int outputWidth, int outputHeight);
  bool Accelerated() const { return accelerated_; }
  // Closes the window as its close button would (through SDL's event queue).
  void RequestClose();
  bool FullScreen() const { return fullScreen_; }

 private:
  struct Touch {
    int64_t id;
    float x, y;  // 0..1 over the window
  };
  void HandleEvent(const SDL_Event& e);
  void ToggleFullScreen();
  // Window coordinates to screen space, through the current placement.
  void ToScreen(float windowX, float windowY, int* x, int* y);
  Placement CurrentPlacement();
  int ShowScaledInSoftware(const KitFrame& frame, const Placement& place);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  bool accelerated_ = false;
  bool fullScreen_ = false;
  bool closed_ = false;
  bool cursorVisible_ = true;
  std::string title_;
  bool keys_[256] = {};
  int buttons_ = 0;
  int mouseX_ = 0, mouseY_ = 0;  // window coordinates
  int wheel_ = 0;
  std::vector<Touch> touches_;  // oldest first
  SdlAudio audio_;
};
