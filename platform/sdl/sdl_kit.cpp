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
#include "platform/text_entry_line.h"

namespace {
constexpr int kFrameWidth = 960;
constexpr int kFrameHeight = 540;

bool IsAltEnter(const SDL_KeyboardEvent& k) {
  return (k.keysym.scancode == SDL_SCANCODE_RETURN || k.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
         (k.keysym.mod & KMOD_ALT);
}

// Touch input also arrives as emulated mouse events; the touch list covers it.
bool FromTouch(uint32_t which) { return which == SDL_TOUCH_MOUSEID; }

// The text entry's frame and caret, drawn straight into the picture.
void FillBox(uint16_t* pixels, int x, int y, int w, int h, uint16_t colour) {
  for (int row = std::max(0, y); row < std::min(kFrameHeight, y + h); ++row)
    for (int col = std::max(0, x); col < std::min(kFrameWidth, x + w); ++col)
      pixels[row * kFrameWidth + col] = colour;
}
}  // namespace

SdlKit::SdlKit() = default;

SdlKit::~SdlKit() { End(); }

int SdlKit::Init(int windowed, const char* titleUtf8) {
  if (titleUtf8 && *titleUtf8) title_ = titleUtf8;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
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
  SDL_SetWindowMinimumSize(window_, kFrameWidth / 4, kFrameHeight / 4);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  SDL_RendererInfo info{};
  accelerated_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                 (info.flags & SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
    End();
    return -1;
  }
  SDL_StopTextInput();  // only the text entry takes typed text
  audio_.Open();        // without a device the game runs silent
  return 0;
}

void SdlKit::End() {
  audio_.Close();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  const bool wasUp = window_ != nullptr;
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
  if (wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlKit::SetWindowTitle(const char* titleUtf8) {
  title_ = titleUtf8 ? titleUtf8 : "";
  if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlKit::ToggleFullScreen() {
  if (!window_) return;
  const bool want = !fullScreen_;
  if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullScreen_ = want;
}

void SdlKit::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      // Keys released while another window had the focus would stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        std::fill(std::begin(keys_), std::end(keys_), false);
        buttons_ = 0;
      }
      break;
    case SDL_KEYDOWN:
      if (IsAltEnter(e.key)) {
        if (!e.key.repeat) ToggleFullScreen();
        break;
      }
      [[fallthrough]];
    case SDL_KEYUP:
      if (int code = KitKeyFromSdlScancode(e.key.keysym.scancode))
        keys_[code] = e.type == SDL_KEYDOWN;
      break;
    case SDL_MOUSEMOTION:
      if (FromTouch(e.motion.which)) break;
      mouseX_ = e.motion.x;
      mouseY_ = e.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (FromTouch(e.button.which)) break;
      const int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
      buttons_ = e.type == SDL_MOUSEBUTTONDOWN ? (buttons_ | bit) : (buttons_ & ~bit);
      mouseX_ = e.button.x;
      mouseY_ = e.button.y;
      break;
    }
    case SDL_MOUSEWHEEL:
      if (FromTouch(e.wheel.which)) break;
      wheel_ += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      break;
    case SDL_FINGERDOWN:
      touches_.push_back({static_cast<int64_t>(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y});
      break;
    case SDL_FINGERMOTION:
      for (Touch& t : touches_)
        if (t.id == static_cast<int64_t>(e.tfinger.fingerId)) t.x = e.tfinger.x, t.y = e.tfinger.y;
      break;
    case SDL_FINGERUP:
      std::erase_if(touches_, [&](const Touch& t) {
        return t.id == static_cast<int64_t>(e.tfinger.fingerId);
      });
      break;
    default:
      break;
  }
}

void SdlKit::RequestClose() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

int SdlKit::ProcessMessages() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  return closed_ ? -1 : 0;
}

int SdlKit::MessageBox(const char* textUtf8, const char* captionUtf8, KitMessageKind kind) {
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
    return question ? 0 : 1;
  }
  return pressed == 1 ? 1 : 0;
}

void SdlKit::SetMouseCursorVisible(int visible) {
  const bool want = visible != 0;
  if (want == cursorVisible_) return;
  cursorVisible_ = want;
  SDL_ShowCursor(want ? SDL_ENABLE : SDL_DISABLE);
}

SdlKit::Placement SdlKit::PlaceFrame(int outputWidth, int outputHeight) {
  Placement p{};
  const int scale = std::min(outputWidth / kFrameWidth, outputHeight / kFrameHeight);
  if (scale >= 1) {
    p.width = kFrameWidth * scale;
    p.height = kFrameHeight * scale;
  } else if (outputWidth * kFrameHeight <= outputHeight * kFrameWidth) {
    p.width = outputWidth;
    p.height = outputWidth * kFrameHeight / kFrameWidth;
  } else {
    p.height = outputHeight;
    p.width = outputHeight * kFrameWidth / kFrameHeight;
  }
  p.width = std::max(p.width, 1);
  p.height = std::max(p.height, 1);
  p.x = (outputWidth - p.width) / 2;
  p.y = (outputHeight - p.height) / 2;
  return p;
}

SdlKit::Placement SdlKit::CurrentPlacement() {
  int w = kFrameWidth, h = kFrameHeight;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return PlaceFrame(w, h);
}

void SdlKit::ToScreen(float windowX, float windowY, int* x, int* y) {
  int windowW = kFrameWidth, windowH = kFrameHeight, outW = kFrameWidth, outH = kFrameHeight;
  if (window_) SDL_GetWindowSize(window_, &windowW, &windowH);
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // Window points to drawable pixels (they differ on high-density displays).
  const float px = windowX * static_cast<float>(outW) / static_cast<float>(std::max(windowW, 1));
  const float py = windowY * static_cast<float>(outH) / static_cast<float>(std::max(windowH, 1));
  const Placement p = PlaceFrame(outW, outH);
  *x = static_cast<int>(std::floor((px - p.x) * kFrameWidth / p.width));
  *y = static_cast<int>(std::floor((py - p.y) * kFrameHeight / p.height));
}

// SDL's software renderer scales slowly, so without acceleration the picture
// is scaled here (nearest neighbour) and copied 1:1.
int SdlKit::ShowScaledInSoftware(const KitFrame& frame, const Placement& place) {
  if (!texture_ || textureWidth_ != place.width || textureHeight_ != place.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB555, SDL_TEXTUREACCESS_STREAMING,
                                 place.width, place.height);
    textureWidth_ = place.width;
    textureHeight_ = place.height;
    if (!texture_) return -1;
  }
  void* out = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &out, &pitch) != 0) return -1;
  std::vector<int> column(place.width);
  for (int x = 0; x < place.width; ++x) column[x] = x * frame.width / place.width;
  int lastSource = -1;
  uint8_t* lastRow = nullptr;
  for (int y = 0; y < place.height; ++y) {
    auto* row = static_cast<uint8_t*>(out) + static_cast<size_t>(y) * pitch;
    const int source = y * frame.height / place.height;
    if (source == lastSource) {
      std::memcpy(row, lastRow, static_cast<size_t>(place.width) * 2);
    } else {
      const uint16_t* in = frame.pixels + static_cast<size_t>(source) * frame.width;
      auto* pixels = reinterpret_cast<uint16_t*>(row);
      for (int x = 0; x < place.width; ++x) pixels[x] = in[column[x]];
    }
    lastSource = source;
    lastRow = row;
  }
  SDL_UnlockTexture(texture_);
  const SDL_Rect dst{place.x, place.y, place.width, place.height};
  return SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

void SdlKit::Present(const KitFrame& frame) {
  if (!renderer_) return;
  const Placement place = CurrentPlacement();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (accelerated_) {
    if (!texture_) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB555, SDL_TEXTUREACCESS_STREAMING,
                                   frame.width, frame.height);
      textureWidth_ = frame.width;
      textureHeight_ = frame.height;
    }
    if (texture_) {
      SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.width * 2);
      const SDL_Rect dst{place.x, place.y, place.width, place.height};
      SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
  } else {
    ShowScaledInSoftware(frame, place);
  }
  SDL_RenderPresent(renderer_);
}

int64_t SdlKit::TimeUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SdlKit::SleepUs(int64_t us) {
  if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

int SdlKit::IsKeyDown(int keyCode) { return keyCode > 0 && keyCode < 256 && keys_[keyCode] ? 1 : 0; }

int SdlKit::MouseButtons() { return buttons_ | (touches_.size() == 1 ? 1 : 0); }

void SdlKit::MousePosition(int* x, int* y) {
  ToScreen(static_cast<float>(mouseX_), static_cast<float>(mouseY_), x, y);
}

void SdlKit::TouchPoint(int index, int* x, int* y) {
  if (index < 0 || index >= static_cast<int>(touches_.size())) {
    *x = *y = 0;
    return;
  }
  int windowW = kFrameWidth, windowH = kFrameHeight;
  if (window_) SDL_GetWindowSize(window_, &windowW, &windowH);
  ToScreen(touches_[index].x * windowW, touches_[index].y * windowH, x, y);
}

int SdlKit::WheelNotches(int clear) {
  const int notches = wheel_;
  if (clear) wheel_ = 0;
  return notches;
}

int SdlKit::InputText(int x, int y, int maxBytes, char* buffer, int cancelAllowed) {
  if (closed_) return -1;
  TextEntryLine line(maxBytes);
  const KitFrame shown = KitBackBuffer();
  const size_t pixelCount = static_cast<size_t>(shown.width) * shown.height;
  const std::vector<uint16_t> saved(shown.pixels, shown.pixels + pixelCount);
  std::vector<uint16_t> canvas(pixelCount);
  const int boxWidth = std::max(maxBytes, 1) * KitTextWidth("M", 1, 0) + 8;
  const int lineHeight = KitTextLineHeight();

  SDL_StartTextInput();
  const SDL_Rect near{x, y, boxWidth, lineHeight};
  SDL_SetTextInputRect(&near);
  const int64_t start = TimeUs();
  int result = -2;  // still editing
  while (result == -2) {
    SDL_Event e;
    while (result == -2 && SDL_PollEvent(&e)) {
      if (e.type == SDL_TEXTINPUT) {
        line.Insert(e.text.text);
        continue;
      }
      if (e.type == SDL_KEYDOWN && !IsAltEnter(e.key)) {
        const SDL_Scancode key = e.key.keysym.scancode;
        if (key == SDL_SCANCODE_BACKSPACE) line.Backspace();
        if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) result = 1;
        if (key == SDL_SCANCODE_ESCAPE && cancelAllowed) result = 0;
      }
      HandleEvent(e);
      if (closed_) result = -1;
    }
    canvas = saved;
    FillBox(canvas.data(), x - 4, y - 3, boxWidth, lineHeight + 6, 0x7FFF);
    FillBox(canvas.data(), x - 3, y - 2, boxWidth - 2, lineHeight + 4, 0x0421);
    const std::string& text = line.ShiftJis();
    KitDrawTextInto(canvas.data(), shown.width, shown.height, x, y, text.c_str(), 0x7FFF);
    if ((TimeUs() - start) / 500000 % 2 == 0) {
      const int caretX = x + KitTextWidth(text.c_str(), static_cast<int>(text.size()), 0);
      FillBox(canvas.data(), caretX, y + 1, 1, lineHeight - 2, 0x7FFF);
    }
    Present({canvas.data(), shown.width, shown.height});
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
