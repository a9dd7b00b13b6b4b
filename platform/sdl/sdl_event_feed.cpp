/*
 * Builds SDL events by hand and pushes them onto SDL's queue, so they come back out of SDL's event
 * polling just like system input. Each call stands alone except the pad calls: AttachPad stores
 * the virtual controller's device index and instance ID, and the pad events carry that ID, so
 * AttachPad must come first.
 */
#include "platform/sdl/sdl_event_feed.h"

#include <SDL.h>

#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_pad.h"

namespace sdl_feed {
namespace {
int g_padIndex = -1;
SDL_JoystickID g_padId = -1;

uint32_t WindowId() {
  // The event goes to the window with keyboard focus, else to the one under the mouse, else to ID
  // 1.
  SDL_Window* window = SDL_GetKeyboardFocus() ? SDL_GetKeyboardFocus() : SDL_GetMouseFocus();
  return window ? SDL_GetWindowID(window) : 1;
}
}  // namespace

void MouseButton(int button, bool down, int windowX, int windowY) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = WindowId();
  // which 0 marks a plain mouse rather than mouse input made from touch.
  e.button.which = 0;
  e.button.button = static_cast<uint8_t>(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  // Coordinates pass through unscaled, as window pixels.
  e.button.x = windowX;
  e.button.y = windowY;
  SDL_PushEvent(&e);
}

void MouseMotion(int windowX, int windowY) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId();
  e.motion.x = windowX;
  e.motion.y = windowY;
  SDL_PushEvent(&e);
}

void Key(int kitKey, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = WindowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(SdlScancodeFromKitKey(kitKey));
  // The key symbol follows the current keyboard layout. A kit key with no scancode in the table
  // sends SDL_SCANCODE_UNKNOWN.
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  SDL_PushEvent(&e);
}

void Finger(int64_t fingerId, bool down, float x, float y) {
  SDL_Event e{};
  e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
  // All fingers share one touch device, touch ID 1.
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = fingerId;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = down ? 1.0f : 0.0f;
  SDL_PushEvent(&e);
}

int AttachPad() {
  // Claims every controller axis and button and no hats; SDL then reports the device as newly
  // added.
  g_padIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
  if (g_padIndex < 0) return -1;
  // Controller events name the device by its instance ID, not by its index.
  g_padId = SDL_JoystickGetDeviceInstanceID(g_padIndex);
  return 0;
}

void DetachPad() {
  if (g_padIndex >= 0) SDL_JoystickDetachVirtual(g_padIndex);
  g_padIndex = -1;
}

void PadButtonEvent(PadButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = g_padId;
  // The events go straight onto the queue; the virtual joystick's own state is not changed.
  e.cbutton.button = static_cast<uint8_t>(SdlButtonFromPad(button));
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void PadAxisEvent(PadAxis axis, int value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = g_padId;
  e.caxis.axis = static_cast<uint8_t>(SdlAxisFromPad(axis));
  // value should lie in -32768..32767, because the cast wraps anything outside that range.
  e.caxis.value = static_cast<int16_t>(value);
  SDL_PushEvent(&e);
}

void FocusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = WindowId();
  SDL_PushEvent(&e);
}
}  // namespace sdl_feed
