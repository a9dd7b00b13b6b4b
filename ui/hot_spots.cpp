/*
 * Runs one frame of pointer handling over a hot-spot array that ends with a kHotSpotEnd entry.
 * UpdateHotSpots scans the entries, painting them through their painters, and passes the entry
 * under the pointer to Hit, which turns hover, press and release into state and phase changes. The
 * last hovered index is held in one file-level record shared by every list, so ResetHotSpots on
 * any list clears it. The hover callback, when set, replaces the hover sound.
 */
#include "ui/hot_spots.h"

#include "resources/sound.h"

namespace {
constexpr int kHoverSound = 8;

struct HotSpotGlobals {
  int lastHovered = -1;
  HoverCallback hover = nullptr;
};
HotSpotGlobals g_spots;

bool Inside(const HotSpot& s, int px, int py) { return s.x <= px && px < s.x + s.w && s.y <= py && py < s.y + s.h; }

void Paint(const HotSpot& s, const Surface& surface, uint32_t ticks) {
  if (s.draw) s.draw(surface, s, ticks);
}

int Hit(HotSpotList& list, int i, int* index, const Surface& surface, bool held, uint32_t ticks) {
  HotSpot& spot = list.entries[i];
  // The callback or sound fires only when the hovered index changes, not on every frame.
  if (g_spots.lastHovered != i) {
    if (g_spots.hover)
      g_spots.hover(spot, i);
    else
      PlayEffect(kHoverSound);
    g_spots.lastHovered = i;
  }
  list.current = i;
  *index = i;
  if (held) {
    spot.state = kHotSpotPressed;
    list.phase = kPhasePressed;
    Paint(spot, surface, ticks);
    return kPhasePressed;
  }
  // A release over the pressed entry is a choice: *index already holds it, and the reset returns
  // the list to idle with no current entry.
  if (spot.state == kHotSpotPressed) {
    ResetHotSpots(list);
    return kPhaseChosen;
  }
  spot.state = kHotSpotHovered;
  Paint(spot, surface, ticks);
  // A plain hover leaves the phase unchanged and returns it.
  return list.phase;
}
}  // namespace

void SetHoverCallback(HoverCallback callback) { g_spots.hover = callback; }

void ResetHotSpots(HotSpotList& list) {
  if (list.current >= 0 && list.entries[list.current].state != kHotSpotDisabled)
    list.entries[list.current].state = kHotSpotNormal;
  g_spots.lastHovered = -1;
  list.current = -1;
  list.phase = kPhaseIdle;
}

int UpdateHotSpots(HotSpotList& list, int* index, const Surface& surface, int mouseX, int mouseY,
                   bool leftHeld, uint32_t animTicks) {
  // A list already in the chosen phase with a current entry keeps reporting and repainting that
  // entry.
  if (list.phase == kPhaseChosen && list.current != -1) {
    *index = list.current;
    Paint(list.entries[list.current], surface, animTicks);
    return kPhaseChosen;
  }
  // Entries before the current one win when the button is up, so the hover
  // can move back up the list.
  if (list.current > 0 && !leftHeld) {
    for (int i = 0; i < list.current; ++i) {
      const HotSpot& s = list.entries[i];
      if (s.state == kHotSpotEnd) break;
      // Only entries in the normal state or above are tested, so disabled entries are skipped.
      if (s.state >= kHotSpotNormal && Inside(s, mouseX, mouseY))
        return Hit(list, i, index, surface, leftHeld, animTicks);
    }
  }
  // The scan resumes at the current entry, because the entries before it were handled above.
  for (int i = list.current > 0 ? list.current : 0;; ++i) {
    HotSpot& s = list.entries[i];
    if (s.state == kHotSpotEnd) {
      *index = -1;
      return list.phase;
    }
    if (s.state == kHotSpotDisabled) {
      Paint(s, surface, animTicks);
      continue;
    }
    if (Inside(s, mouseX, mouseY)) return Hit(list, i, index, surface, leftHeld, animTicks);
    // An entry that is not under the pointer goes back to normal, even if it was pressed.
    s.state = kHotSpotNormal;
    // While the button stays held after a press, moving off keeps the press alive; i is then the
    // current entry whenever that entry is not disabled.
    if (list.phase == kPhasePressed && leftHeld) {
      *index = i;
      Paint(s, surface, animTicks);
      return kPhasePressed;
    }
    // Otherwise any hover or press is dropped, and the loop goes on painting the remaining entries
    // until the end marker.
    list.phase = kPhaseIdle;
    g_spots.lastHovered = -1;
    list.current = -1;
    Paint(s, surface, animTicks);
  }
}
