// Clickable rectangles: fixed arrays of hot spots ended by an entry of state
// 0, and one frame of hover, press and choice handling over such an array. A
// choice needs a press and a release over the same entry; moving off while
// holding keeps the press alive, releasing elsewhere cancels it.
#pragma once

#include <cstdint>

#include "render/surface.h"

enum HotSpotState : uint8_t {
  kHotSpotEnd = 0,
  kHotSpotDisabled = 1,
  kHotSpotNormal = 2,
  kHotSpotHovered = 3,
  kHotSpotPressed = 4,
};

struct HotSpot;
// Draws an entry's highlight for its state while the list is updated.
using HotSpotPainter = void (*)(const Surface& surface, const HotSpot& spot, uint32_t animTicks);

struct HotSpot {
  uint8_t state;
  int32_t x, y, w, h;  // a point is inside when x <= px < x + w and y <= py < y + h
  HotSpotPainter draw;  // may be null
  int32_t spare;        // the owner's, never read by the list
};

enum HotSpotPhase : uint8_t {
  kPhaseIdle = 1,     // idle or hovering
  kPhasePressed = 4,  // a press is in progress
  kPhaseChosen = 5,   // an entry has been chosen
};

struct HotSpotList {
  HotSpot* entries;
  int32_t current;  // hovered or pressed entry, -1 none
  uint8_t phase;
};

// Called whenever the hovered entry changes; the default plays the hover
// sound (effect 8). Null restores the default.
using HoverCallback = void (*)(const HotSpot& spot, int index);
void SetHoverCallback(HoverCallback callback);

// One frame: returns the phase. kPhaseChosen writes the chosen entry to
// *index; otherwise *index gets the hovered or pressed entry, or -1.
int UpdateHotSpots(HotSpotList& list, int* index, const Surface& surface, int mouseX, int mouseY,
                   bool leftHeld, uint32_t animTicks);
// Back to idle: the current entry normal again (unless disabled), no hover.
void ResetHotSpots(HotSpotList& list);
