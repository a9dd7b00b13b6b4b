/*
 * Two fixed tables pair SDL controller buttons and axes with the pad's names, and four linear
 * lookups convert either way. An SDL input missing from a table makes the lookup return false,
 * leaving the output untouched; a pad name missing returns SDL's invalid value. The tables list
 * twelve buttons and four stick axes, so triggers and stick clicks are not mapped.
 */
#include "platform/sdl/sdl_pad.h"

#include <SDL.h>

namespace {
struct ButtonPair {
  SDL_GameControllerButton sdl;
  PadButton pad;
};
constexpr ButtonPair kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::kA},
    {SDL_CONTROLLER_BUTTON_B, PadButton::kB},
    {SDL_CONTROLLER_BUTTON_X, PadButton::kX},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::kY},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::kBack},
    {SDL_CONTROLLER_BUTTON_START, PadButton::kStart},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::kLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::kRightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::kUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::kDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::kRight},
};
struct AxisPair {
  SDL_GameControllerAxis sdl;
  PadAxis pad;
};
constexpr AxisPair kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::kLeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::kLeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::kRightX},
    {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::kRightY},
};
}  // namespace

// Writes *button only on a match.
bool PadButtonFromSdl(int sdlButton, PadButton* button) {
  for (const ButtonPair& b : kButtons)
    if (b.sdl == sdlButton) {
      *button = b.pad;
      return true;
    }
  return false;
}

bool PadAxisFromSdl(int sdlAxis, PadAxis* axis) {
  for (const AxisPair& a : kAxes)
    if (a.sdl == sdlAxis) {
      *axis = a.pad;
      return true;
    }
  return false;
}

// The first matching entry wins; each pad name appears once in its table.
int SdlButtonFromPad(PadButton button) {
  for (const ButtonPair& b : kButtons)
    if (b.pad == button) return b.sdl;
  return SDL_CONTROLLER_BUTTON_INVALID;
}

int SdlAxisFromPad(PadAxis axis) {
  for (const AxisPair& a : kAxes)
    if (a.pad == axis) return a.sdl;
  return SDL_CONTROLLER_AXIS_INVALID;
}
