// The game's kit backend on SDL2: a resizable 960 x 540 window (or desktop
// full screen, Alt+Enter toggles), the RGB555 frame scaled with its aspect
// kept (frame_fit.h), keyboard, mouse, wheel, touch and the first game
// controller connected (game_pad.h; plugged in or out at any time), the modal
// text entry, and sound through SdlAudio.
//
// For automated runs, DREADHALLOW_MESSAGE_ANSWER (when set) answers every
// message box without showing it: "1" for Yes/OK, anything else for No.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/game_pad.h"
#include "platform/input_latch.h"
#include "platform/kit_backend.h"
#include "platform/sdl/frame_fit.h"
#include "platform/sdl/sdl_audio.h"

struct SDL_Rect;
struct SDL_Window;
struct TextEntryCaret;
class TextComposition;
class TextEntryLine;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_GameController;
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
  void SetScaling(int mode) override { scaling_ = mode; }
  void SetWindowed(int windowed) override {
    if (window_ && (windowed == 0) != fullScreen_) ToggleFullScreen();
  }
  void SetWindowIcon(const uint8_t* rgba, int width, int height) override;
  int64_t TimeUs() override;
  void SleepUs(int64_t us) override;
  void NextInputSample(bool focusGrid) override;
  int IsKeyDown(int keyCode) override { return input_.KeyDown(keyCode); }
  int IsKeyPressed(int keyCode) override { return input_.KeyPressed(keyCode); }
  int MouseButtons() override { return input_.Buttons(); }
  int MousePresses() override { return input_.Presses(); }
  void MousePosition(int* x, int* y) override;
  int TouchCount() override { return input_.touches.Count(); }
  void TouchPoint(int index, int* x, int* y) override;
  int WheelNotches(int clear) override;
  int InputText(int x, int y, int maxBytes, char* buffer, int cancelAllowed) override;
  int LoadSound(const void* bytes, size_t count, int loadMode) override;
  int PlaySound(int handle, int playType, int fromStart) override;
  int StopSound(int handle) override;
  int IsSoundPlaying(int handle) override;
  int SetSoundVolume(int handle, int volume) override;
  int DeleteSound(int handle) override;

  bool Accelerated() const { return accelerated_; }
  // Closes the window as its close button would (through SDL's event queue).
  void RequestClose();
  bool FullScreen() const { return fullScreen_; }

  // What the window's events tell about the pointer (tests feed them here).
  enum class PointerNews { kLeft, kEntered, kWindowChanged };
  void PointerMoved(int windowX, int windowY);
  void PointerChanged(PointerNews news);

 private:
  void HandleEvent(const SDL_Event& e);
  void HandleControllerEvent(const SDL_Event& e);
  // Opens the first connected controller when none is open.
  void OpenController();
  void CloseController();
  // Where A and B press: the pad's pointer or the mouse's, in screen space.
  void Pointer(int* x, int* y);
  void ToggleFullScreen();
  // Asks the system where the pointer is: SDL only learns it from motion,
  // and a resize or a mode change moves the window under a still pointer.
  void RefreshPointer();
  WindowGeometry Geometry();
  FrameFit CurrentFit();
  // Where the pointer is now, in screen space (kKitPointerOutside when outside).
  void PointerOnScreen(int* x, int* y);
  // Window coordinates to screen space, through the current fit.
  void ToScreen(double windowX, double windowY, int* x, int* y);
  // The two ways to the window: the renderer enlarges the frame texture into
  // a target texture, or the enlargement is done here (SDL's software
  // renderer is slow at nearest-neighbour scaling). 0, or -1.
  int ShowOnGpu(const KitFrame& frame, const FrameFit& fit);
  int ShowScaledInSoftware(const KitFrame& frame, const FrameFit& fit);
  // One event during the text entry: 1 confirmed, 0 cancelled, -1 closed, -2 go on.
  int EditLine(const SDL_Event& e, TextEntryLine& line, TextComposition& composition, int cancelAllowed);
  // Tells the input method where the caret is, in window coordinates, when it moved.
  void PlaceCandidates(const TextEntryCaret& caret, SDL_Rect* placed);
  // The step texture for the fit's enlargement, made again when its size changes.
  SDL_Texture* StepTexture(const FrameFit& fit, uint32_t format, int access);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frameTexture_ = nullptr;  // 960 x 540, for the renderer to enlarge
  SDL_Texture* stepTexture_ = nullptr;   // the nearest-neighbour enlargement
  int stepWidth_ = 0, stepHeight_ = 0;
  int maxStep_ = 1;
  int scaling_ = KitScalingSharp;
  bool accelerated_ = false;
  bool targets_ = false;  // the renderer can draw into textures
  bool fullScreen_ = false;
  bool closed_ = false;
  bool cursorVisible_ = true;
  std::string title_;
  LatchedInput input_;  // button spots in screen pixels, touches 0..1 over the window
  int mouseX_ = 0, mouseY_ = 0;  // window coordinates
  bool pointerInside_ = false;   // over the window (or held there by a button)
  int wheel_ = 0;
  GamePad pad_;
  _SDL_GameController* controller_ = nullptr;
  int32_t controllerId_ = -1;  // its joystick instance id
  int64_t lastSampleUs_ = -1;
  SdlAudio audio_;
};
