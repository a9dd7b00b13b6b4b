/*
 * Implements the kit backend on SDL. Init creates the window and a renderer (accelerated first,
 * software if that fails) and records how far textures may be enlarged; End releases everything
 * and can run again, since it nulls each pointer. ProcessMessages drains SDL's queue through
 * HandleEvent, which feeds keys, buttons, touches and wheel notches into input_ and pad_ and sets
 * closed_ on a quit or close. Present fits the 960 x 540 RGB555 frame to the renderer's output and
 * takes the GPU or the software path by accelerated_. InputText runs its own event loop, passing
 * each event to EditLine and redrawing the entry over a saved back buffer until the text is
 * confirmed, cancelled or the window is closed.
 */
#include "platform/sdl/sdl_kit.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_pad.h"
#include "platform/sjis.h"
#include "platform/text_entry_line.h"
#include "platform/text_entry_view.h"

namespace {
// The fixed frame the game draws; the window's first size, its minimum size and the enlargement
// limit all derive from it.
constexpr int kFrameWidth = 960;
constexpr int kFrameHeight = 540;

// Either Enter key with either Alt held; HandleEvent toggles full screen on it and EditLine lets
// it pass, so it never edits the text line.
bool IsAltEnter(const SDL_KeyboardEvent& k) {
  return (k.keysym.scancode == SDL_SCANCODE_RETURN || k.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
         (k.keysym.mod & KMOD_ALT);
}

// Touch input also arrives as emulated mouse events; the touch list covers it.
bool FromTouch(uint32_t which) { return which == SDL_TOUCH_MOUSEID; }

}  // namespace

SdlKit::SdlKit() = default;

// End here releases the SDL objects even when the owner never shut the kit down.
SdlKit::~SdlKit() { End(); }

// Returns 0, or -1 when video, the window or any renderer can't be made; each failure calls End so
// nothing half-made remains. windowed 0 starts on desktop full screen.
int SdlKit::Init(int windowed, const char* titleUtf8) {
  // A null or empty title keeps whatever title_ already holds.
  if (titleUtf8 && *titleUtf8) title_ = titleUtf8;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");  // long compositions arrive whole
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
    return -1;
  }
  fullScreen_ = windowed == 0;
  const uint32_t flags = SDL_WINDOW_RESIZABLE | (fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kFrameWidth, kFrameHeight, flags);
  if (!window_) {
    std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
    End();
    return -1;
  }
  // A quarter of the frame each way, 240 x 135, is the smallest window allowed.
  SDL_SetWindowMinimumSize(window_, kFrameWidth / 4, kFrameHeight / 4);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  SDL_RendererInfo info{};
  // Decided before the software fallback, so it is true only when the accelerated renderer was
  // created and reports itself accelerated; otherwise Present takes the software path.
  accelerated_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                 (info.flags & SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  // info is read again so targets_ and the texture limits describe the renderer actually in use.
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) {
    std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
    End();
    return -1;
  }
  targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  // 0 means no stated limit; 8 steps already fill an 8K screen.
  const int maxW = info.max_texture_width > 0 ? info.max_texture_width : 8 * kFrameWidth;
  const int maxH = info.max_texture_height > 0 ? info.max_texture_height : 8 * kFrameHeight;
  // The largest whole enlargement both axes allow, kept to 1..8. Example: a 4096 x 4096 limit
  // gives min(4096 / 960, 4096 / 540) = min(4, 7) = 4.
  maxStep_ = std::clamp(std::min(maxW / kFrameWidth, maxH / kFrameHeight), 1, 8);
  // Picks up a pointer already resting over the new window, for which SDL reports no motion.
  RefreshPointer();
  // Without controller support the game still runs on mouse and keyboard.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) std::fprintf(stderr, "SDL game controllers: %s\n", SDL_GetError());
  SDL_StopTextInput();  // only the text entry takes typed text
  audio_.Open();        // without a device the game runs silent
  return 0;
}

void SdlKit::End() {
  // Order matters: audio and controller first, textures before the renderer that made them, the
  // renderer before its window.
  audio_.Close();
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    CloseController();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  if (stepTexture_) SDL_DestroyTexture(stepTexture_);
  if (frameTexture_) SDL_DestroyTexture(frameTexture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // Video and events are quit only when this call found a window, so repeated End calls quit them
  // at most once.
  const bool wasUp = window_ != nullptr;
  stepTexture_ = frameTexture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  // Zeroed sizes make StepTexture build afresh after a later Init.
  stepWidth_ = stepHeight_ = 0;
  if (wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlKit::SetWindowTitle(const char* titleUtf8) {
  // null clears the title; it is kept so Init can reuse it when no title is passed.
  title_ = titleUtf8 ? titleUtf8 : "";
  if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

// rgba must hold width * height packed 4-byte pixels; the surface wraps it without copying and is
// freed right after SDL_SetWindowIcon.
void SdlKit::SetWindowIcon(const uint8_t* rgba, int width, int height) {
  if (!window_) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlKit::ToggleFullScreen() {
  if (!window_) return;
  // fullScreen_ changes only when SDL accepted the switch; the pointer is refreshed either way, as
  // the window may have moved under it.
  const bool want = !fullScreen_;
  if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullScreen_ = want;
  RefreshPointer();
}

void SdlKit::PointerMoved(int windowX, int windowY) {
  mouseX_ = windowX;
  mouseY_ = windowY;
  pointerInside_ = true;  // motion comes while over the window, or held there by a button
}

// A leave marks the pointer outside at once; any other news asks the system again where it is.
void SdlKit::PointerChanged(PointerNews news) {
  if (news == PointerNews::kLeft)
    pointerInside_ = false;
  else
    RefreshPointer();
}

// Global position minus window position gives window coordinates; inside needs this window to hold
// mouse focus and the point within its size. Example: pointer at 500,300, window at 400,200 sized
// 960 x 540 gives 100,100, inside.
void SdlKit::RefreshPointer() {
  if (!window_) return;
  int globalX = 0, globalY = 0, windowX = 0, windowY = 0, width = 0, height = 0;
  SDL_GetGlobalMouseState(&globalX, &globalY);
  SDL_GetWindowPosition(window_, &windowX, &windowY);
  SDL_GetWindowSize(window_, &width, &height);
  mouseX_ = globalX - windowX;
  mouseY_ = globalY - windowY;
  pointerInside_ = SDL_GetMouseFocus() == window_ && mouseX_ >= 0 && mouseY_ >= 0 && mouseX_ < width &&
                   mouseY_ < height;
}

// Turns one SDL event into kit state; during text entry EditLine passes events on here, so key
// state and window state stay current.
void SdlKit::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      // Keys released while another window had the focus would stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.ReleaseAll();
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) PointerChanged(PointerNews::kLeft);
      if (e.window.event == SDL_WINDOWEVENT_ENTER) PointerChanged(PointerNews::kEntered);
      // Size, move and focus gain can place the window under a pointer that did not move.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED ||
          e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        PointerChanged(PointerNews::kWindowChanged);
      break;
    case SDL_KEYDOWN:
      // Toggles only on the first press, not on auto-repeat, and never reaches input_ as a key.
      if (IsAltEnter(e.key)) {
        if (!e.key.repeat) ToggleFullScreen();
        break;
      }
      [[fallthrough]];
    case SDL_KEYUP:
      // Keys without a kit code are set as code 0.
      input_.SetKey(KitKeyFromSdlScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (FromTouch(e.motion.which)) break;
      PointerMoved(e.motion.x, e.motion.y);
      pad_.MouseMoved();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (FromTouch(e.button.which)) break;
      // Only left (0) and right (1) latch; other buttons still move the pointer.
      const int index = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : -1;
      PointerMoved(e.button.x, e.button.y);
      pad_.MouseMoved();
      // The press spot is taken in screen pixels after the pointer has been moved to the event's
      // position.
      int x = 0, y = 0;
      PointerOnScreen(&x, &y);
      if (index >= 0) input_.SetButton(index, e.type == SDL_MOUSEBUTTONDOWN, x, y);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (FromTouch(e.wheel.which)) break;
      // Flipped wheels report inverted y, so it is negated to keep one direction; notches add up
      // until WheelNotches clears them.
      wheel_ += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      break;
    case SDL_TEXTEDITING_EXT:
      // The extended editing event carries heap text that must be freed; EditLine reads it first
      // and leaves the freeing to this line.
      SDL_free(e.editExt.text);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandleControllerEvent(e);
      break;
    case SDL_FINGERDOWN:
      // Positions arrive as 0..1 over the window; TouchPoint scales them.
      input_.touches.Down(static_cast<int64_t>(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y);
      break;
    case SDL_FINGERMOTION:
      input_.touches.Move(static_cast<int64_t>(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y);
      break;
    case SDL_FINGERUP:
      input_.touches.Up(static_cast<int64_t>(e.tfinger.fingerId));
      break;
    default:
      break;
  }
}

// Scans joystick indices in order and keeps the first that opens as a controller; later events
// carry its instance id, not its index.
void SdlKit::OpenController() {
  if (controller_) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller_ = SDL_GameControllerOpen(i);
    if (!controller_) continue;
    controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    return;
  }
}

void SdlKit::CloseController() {
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controllerId_ = -1;
  // pad_ is given input_ with the removal, also when End closes the controller.
  pad_.Removed(input_);
}

void SdlKit::HandleControllerEvent(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    OpenController();
    return;
  }
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    // Removal of any controller but the open one is ignored.
    if (e.cdevice.which != controllerId_) return;
    CloseController();
    OpenController();  // another one still connected takes over
    return;
  }
  if (!controller_) return;
  if (e.type == SDL_CONTROLLERAXISMOTION) {
    PadAxis axis{};
    // Axis events from other controllers, or axes missing from the pad table, are dropped.
    if (e.caxis.which == controllerId_ && PadAxisFromSdl(e.caxis.axis, &axis)) pad_.Axis(axis, e.caxis.value);
    return;
  }
  PadButton button{};
  if (e.cbutton.which != controllerId_ || !PadButtonFromSdl(e.cbutton.button, &button)) return;
  int x = 0, y = 0;
  // A button presses where the pad's pointer is when active, otherwise where the mouse is.
  Pointer(&x, &y);
  pad_.Button(button, e.type == SDL_CONTROLLERBUTTONDOWN, input_, x, y);
}

// Goes through the queue so the next ProcessMessages sets closed_ as a real close would.
void SdlKit::RequestClose() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

int SdlKit::ProcessMessages() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  // closed_ is never reset, so after a quit every later call returns -1.
  return closed_ ? -1 : 0;
}

int SdlKit::MessageBox(const char* textUtf8, const char* captionUtf8, KitMessageKind kind) {
  // The environment answer skips the box entirely; otherwise 1 means Yes or OK and 0 means No,
  // Escape or a box closed without a button.
  if (const char* answer = std::getenv("DREADHALLOW_MESSAGE_ANSWER"))
    return std::strcmp(answer, "1") == 0 ? 1 : 0;
  const SDL_MessageBoxButtonData yesNo[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
  };
  const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"},
  };
  const bool question = kind == KitMessageYesNo;
  SDL_MessageBoxData data{};
  // Questions show as information boxes, everything else as warnings.
  data.flags = (question ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING) |
               SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.window = window_;
  data.title = captionUtf8;
  data.message = textUtf8;
  data.numbuttons = question ? 2 : 1;
  data.buttons = question ? yesNo : ok;
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    // No way to show a box (no display): the text still reaches the player.
    std::fprintf(stderr, "%s: %s\n", captionUtf8, textUtf8);
    // With no box shown, a question answers No and a notice counts as acknowledged.
    return question ? 0 : 1;
  }
  return pressed == 1 ? 1 : 0;
}

void SdlKit::SetMouseCursorVisible(int visible) {
  const bool want = visible != 0;
  // SDL_ShowCursor runs only on a real change, tracked in cursorVisible_.
  if (want == cursorVisible_) return;
  cursorVisible_ = want;
  SDL_ShowCursor(want ? SDL_ENABLE : SDL_DISABLE);
}

WindowGeometry SdlKit::Geometry() {
  // The frame size stands in for window and output before either exists; output pixels can exceed
  // window size on high-DPI displays.
  WindowGeometry g{kFrameWidth, kFrameHeight, kFrameWidth, kFrameHeight};
  if (window_) SDL_GetWindowSize(window_, &g.windowWidth, &g.windowHeight);
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &g.outputWidth, &g.outputHeight);
  return g;
}

FrameFit SdlKit::CurrentFit() {
  const WindowGeometry g = Geometry();
  // Fitted to the renderer's output pixels, the space the draw rectangle lives in.
  return FitFrame(scaling_, g.outputWidth, g.outputHeight, maxStep_);
}

void SdlKit::ToScreen(double windowX, double windowY, int* x, int* y) {
  WindowToFrame(CurrentFit(), Geometry(), windowX, windowY, x, y);
}

SDL_Texture* SdlKit::StepTexture(const FrameFit& fit, uint32_t format, int access) {
  // Reused while the step size is unchanged; a failed create zeroes the sizes so the next call
  // tries again.
  if (stepTexture_ && stepWidth_ == fit.stepWidth && stepHeight_ == fit.stepHeight) return stepTexture_;
  if (stepTexture_) SDL_DestroyTexture(stepTexture_);
  stepTexture_ = SDL_CreateTexture(renderer_, format, access, fit.stepWidth, fit.stepHeight);
  stepWidth_ = stepTexture_ ? fit.stepWidth : 0;
  stepHeight_ = stepTexture_ ? fit.stepHeight : 0;
  return stepTexture_;
}

// Uploads the frame at 2 bytes per pixel. When the fit smooths and the renderer can target
// textures, the frame is first copied nearest-neighbour into the step texture, which is then
// filtered linearly to the window. Returns -1 when the frame texture can't be made, else
// SDL_RenderCopy's result.
int SdlKit::ShowOnGpu(const KitFrame& frame, const FrameFit& fit) {
  if (!frameTexture_) {
    frameTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB555, SDL_TEXTUREACCESS_STREAMING,
                                      kFrameWidth, kFrameHeight);
    if (!frameTexture_) return -1;
  }
  SDL_UpdateTexture(frameTexture_, nullptr, frame.pixels, frame.width * 2);
  const SDL_Rect dst{fit.x, fit.y, fit.width, fit.height};
  SDL_SetTextureScaleMode(frameTexture_, SDL_ScaleModeNearest);
  // A step as wide as the frame needs no intermediate copy.
  const bool viaStep = fit.Smooth() && targets_ && fit.stepWidth != kFrameWidth;
  SDL_Texture* step = viaStep ? StepTexture(fit, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET) : nullptr;
  if (step && SDL_SetRenderTarget(renderer_, step) == 0) {
    SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
  } else {
    // No enlargement needed, or none possible: straight from the frame.
    step = frameTexture_;
  }
  SDL_SetTextureScaleMode(step, fit.Smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  return SDL_RenderCopy(renderer_, step, nullptr, &dst);
}

// Enlarges nearest-neighbour on the CPU into a streaming step texture, leaving the renderer only
// the final copy. Returns -1 when the step texture can't be made or locked, drawing nothing.
int SdlKit::ShowScaledInSoftware(const KitFrame& frame, const FrameFit& fit) {
  // 32-bit pixels, which SDL's software renderer can filter linearly.
  static const std::vector<uint32_t> kRgb888 = [] {
    // One entry per RGB555 value; expand repeats a channel's top bits into its low bits, so 31
    // becomes (31 << 3) | (31 >> 2) = 255 and 0 stays 0.
    std::vector<uint32_t> table(32768);
    const auto expand = [](uint32_t v) { return (v << 3) | (v >> 2); };
    for (uint32_t p = 0; p < table.size(); ++p)
      table[p] = expand(p >> 10 & 31) << 16 | expand(p >> 5 & 31) << 8 | expand(p & 31);
    return table;
  }();
  SDL_Texture* step = StepTexture(fit, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING);
  void* out = nullptr;
  int pitch = 0;
  if (!step || SDL_LockTexture(step, nullptr, &out, &pitch) != 0) return -1;
  std::vector<int> column(fit.stepWidth);
  // Source column for each step column by integer division. Example: a 1920-wide step maps x = 3
  // to 3 * 960 / 1920 = 1.
  for (int x = 0; x < fit.stepWidth; ++x) column[x] = x * frame.width / fit.stepWidth;
  int lastSource = -1;
  uint8_t* lastRow = nullptr;
  for (int y = 0; y < fit.stepHeight; ++y) {
    auto* row = static_cast<uint8_t*>(out) + static_cast<size_t>(y) * pitch;
    const int source = y * frame.height / fit.stepHeight;
    // Step rows landing on the same source row copy the row already built; with a step twice the
    // frame height every second row is a copy.
    if (source == lastSource) {
      std::memcpy(row, lastRow, static_cast<size_t>(fit.stepWidth) * 4);
    } else {
      const uint16_t* in = frame.pixels + static_cast<size_t>(source) * frame.width;
      auto* pixels = reinterpret_cast<uint32_t*>(row);
      // The top bit is masked off so the index stays inside the 32768-entry table.
      for (int x = 0; x < fit.stepWidth; ++x) pixels[x] = kRgb888[in[column[x]] & 0x7FFF];
    }
    lastSource = source;
    lastRow = row;
  }
  SDL_UnlockTexture(step);
  SDL_SetTextureScaleMode(step, fit.Smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect dst{fit.x, fit.y, fit.width, fit.height};
  return SDL_RenderCopy(renderer_, step, nullptr, &dst);
}

void SdlKit::Present(const KitFrame& frame) {
  if (!renderer_) return;
  const FrameFit fit = CurrentFit();
  // The path's result is not checked; the frame is presented either way.
  if (accelerated_)
    ShowOnGpu(frame, fit);
  else
    ShowScaledInSoftware(frame, fit);
  SDL_RenderPresent(renderer_);
}

// Counted from process start, not from boot: the kit's 31-bit millisecond tick
// then wraps only after 24.8 days of running.
namespace {
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();
}  // namespace

int64_t SdlKit::TimeUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now() - g_processStart).count();
}

void SdlKit::SleepUs(int64_t us) {
  // Zero and negative durations return at once.
  if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

void SdlKit::NextInputSample(bool focusGrid) {
  input_.NextSample();
  const int64_t now = TimeUs();
  // The pad's elapsed time is clamped to 0..0.1 s, so a stall can't jump it far; the first sample
  // passes 0. Example: samples 250 ms apart give 0.1.
  const double seconds = lastSampleUs_ < 0 ? 0 : std::clamp((now - lastSampleUs_) / 1e6, 0.0, 0.1);
  lastSampleUs_ = now;
  int x = 0, y = 0;
  PointerOnScreen(&x, &y);
  pad_.Advance(seconds, focusGrid, x, y, &wheel_);
}

void SdlKit::MousePosition(int* x, int* y) {
  // When input_ has a press spot, that is reported instead of the live pointer.
  if (!input_.PressSpot(x, y)) Pointer(x, y);
}

void SdlKit::Pointer(int* x, int* y) {
  if (pad_.PointerActive()) {
    *x = pad_.PointerX();
    *y = pad_.PointerY();
  } else {
    PointerOnScreen(x, y);
  }
}

void SdlKit::PointerOnScreen(int* x, int* y) {
  if (!pointerInside_) {
    *x = *y = kKitPointerOutside;
    return;
  }
  ToScreen(mouseX_ + 0.5, mouseY_ + 0.5, x, y);  // the centre of the pointer's pixel
}

void SdlKit::TouchPoint(int index, int* x, int* y) {
  // Out-of-range indices give 0,0.
  if (index < 0 || index >= input_.touches.Count()) {
    *x = *y = 0;
    return;
  }
  int windowW = kFrameWidth, windowH = kFrameHeight;
  if (window_) SDL_GetWindowSize(window_, &windowW, &windowH);
  // Touch fractions are scaled by window size, not output size, because ToScreen takes window
  // coordinates.
  ToScreen(input_.touches.X(index) * windowW, input_.touches.Y(index) * windowH, x, y);
}

// clear 0 only peeks; any other value reads and resets.
int SdlKit::WheelNotches(int clear) {
  const int notches = wheel_;
  if (clear) wheel_ = 0;
  return notches;
}

// Spans the caret's top-left to one pixel right and three below its foot, at least 1 x 1; SDL is
// told only when it differs from *placed, which starts at -1,-1 so the first call always sets it.
void SdlKit::PlaceCandidates(const TextEntryCaret& caret, SDL_Rect* placed) {
  const FrameFit fit = CurrentFit();
  const WindowGeometry g = Geometry();
  int left = 0, top = 0, right = 0, bottom = 0;
  FrameToWindow(fit, g, caret.x, caret.y, &left, &top);
  FrameToWindow(fit, g, caret.x + 1, caret.y + caret.height + 3, &right, &bottom);  // to the box's foot
  const SDL_Rect rect{left, top, std::max(right - left, 1), std::max(bottom - top, 1)};
  if (SDL_RectEquals(&rect, placed)) return;
  *placed = rect;
  SDL_SetTextInputRect(&rect);
}

// Committed text and plain editing events end here; editing keys act on the line and still pass to
// HandleEvent, while Enter and an allowed Escape return without it.
int SdlKit::EditLine(const SDL_Event& e, TextEntryLine& line, TextComposition& composition, int cancelAllowed) {
  switch (e.type) {
    case SDL_TEXTINPUT:
      // Committed text ends any composition before it is inserted.
      composition.Clear();
      line.Insert(e.text.text);
      return -2;
    case SDL_TEXTEDITING:
      composition.Set(e.edit.text, e.edit.start, e.edit.length);
      return -2;
    case SDL_TEXTEDITING_EXT:
      composition.Set(e.editExt.text ? e.editExt.text : "", e.editExt.start, e.editExt.length);
      break;  // HandleEvent frees the text
    case SDL_KEYDOWN:
      // While the input method composes, editing keys are its own.
      if (IsAltEnter(e.key) || composition.Active()) break;
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_BACKSPACE: line.Backspace(); break;
        case SDL_SCANCODE_DELETE: line.Delete(); break;
        case SDL_SCANCODE_LEFT: line.MoveCaret(-1); break;
        case SDL_SCANCODE_RIGHT: line.MoveCaret(1); break;
        case SDL_SCANCODE_HOME: line.CaretHome(); break;
        case SDL_SCANCODE_END: line.CaretEnd(); break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return 1;
        case SDL_SCANCODE_ESCAPE:
          // Escape without cancelAllowed goes to HandleEvent like any other key.
          if (cancelAllowed) return 0;
          break;
        default: break;
      }
      break;
    default:
      break;
  }
  HandleEvent(e);
  return closed_ ? -1 : -2;
}

// Returns 1 with buffer rewritten as terminated Shift-JIS, 0 when cancelled, -1 when closed;
// buffer changes only on 1.
int SdlKit::InputText(int x, int y, int maxBytes, char* buffer, int cancelAllowed) {
  if (closed_) return -1;
  TextEntryLine line(maxBytes);
  std::string given;
  // Starting text that fails to convert is dropped and the entry starts empty.
  if (SjisToUtf8(buffer, given)) line.Insert(given.c_str());
  TextComposition composition;
  const KitFrame shown = KitBackBuffer();
  const size_t pixelCount = static_cast<size_t>(shown.width) * shown.height;
  // Saved once; each pass draws over a fresh copy, so earlier drawings never pile up.
  const std::vector<uint16_t> saved(shown.pixels, shown.pixels + pixelCount);
  std::vector<uint16_t> canvas(pixelCount);

  SDL_StartTextInput();
  SDL_Rect candidates{-1, -1, 0, 0};
  const int64_t start = TimeUs();
  int result = -2;  // still editing
  while (result == -2) {
    SDL_Event e;
    while (result == -2 && SDL_PollEvent(&e)) result = EditLine(e, line, composition, cancelAllowed);
    canvas = saved;
    // Blinks 500 ms on, 500 ms off, staying on while composing. Example: 1.2 s in gives 1200000 /
    // 500000 = 2, even, so shown.
    const bool caretShown = composition.Active() || (TimeUs() - start) / 500000 % 2 == 0;
    const TextEntryCaret caret = DrawTextEntry(canvas.data(), shown.width, shown.height, x, y, maxBytes, line,
                                               composition, caretShown);
    PlaceCandidates(caret, &candidates);  // the window may have changed size
    Present({canvas.data(), shown.width, shown.height});
    // About 15 ms between redraws.
    SleepUs(15000);
  }
  SDL_StopTextInput();
  if (result == 1) {
    std::memcpy(buffer, line.ShiftJis().data(), line.ShiftJis().size());
    buffer[line.ShiftJis().size()] = 0;
  }
  return result;
}

int SdlKit::LoadSound(const void* bytes, size_t count, int loadMode) {
  return audio_.Load(bytes, count, loadMode);
}
int SdlKit::PlaySound(int handle, int playType, int fromStart) {
  return audio_.Play(handle, playType, fromStart);
}
int SdlKit::StopSound(int handle) { return audio_.Stop(handle); }
int SdlKit::IsSoundPlaying(int handle) { return audio_.IsPlaying(handle); }
int SdlKit::SetSoundVolume(int handle, int volume) { return audio_.SetVolume(handle, volume); }
int SdlKit::DeleteSound(int handle) { return audio_.Delete(handle); }
