// The one-time hints that appear when their occasion first arises, and the
// pointing marks they share with the tutorial and the rank events: the hand
// sprite and the spotlight around a part of the dungeon screen.
#pragma once

#include "render/surface.h"

// The hand (cell 2 of the main sheet) on the frame surface, plainly or mirrored.
void DrawHand(int x, int y);
void DrawMirroredHand(int x, int y);
// Darkens through table 3 everything outside a command's rectangle, or
// outside one of the two status-panel rectangles.
void SpotlightCommand(int command);
constexpr Rect kStatusPanelA = {9, 3, 153, 60};
constexpr Rect kStatusPanelB = {9, 3, 153, 27};
void Spotlight(const Rect& keep);
// The dungeon screen drawn afresh onto the frame surface.
void DrawGuideScreen();
// A notice with a language-table entry, moved by (dx, dy) from the centre,
// after waitMs. 0 or -1.
[[nodiscard]] int GuideNotice(int entry, int dx, int dy, int waitMs);

// Marks ScreenFlags busy while a guided sequence runs (the dungeon frame and
// the exit save wait), and clears it on every way out.
class GuideBusy {
 public:
  GuideBusy();
  ~GuideBusy();
  GuideBusy(const GuideBusy&) = delete;
  GuideBusy& operator=(const GuideBusy&) = delete;

 private:
  bool wasBusy_;
};

// Once, after the tutorial, when the monsters' total force reaches 1300:
// the way to the battle mode. 1 shown, 0 not (yet), -1 the window was closed.
[[nodiscard]] int TryForceHint();
// After each simulation frame: the training hint once a monster can train,
// the no-funds hint once Funds reach 0. 0 or -1.
[[nodiscard]] int HintsAfterSimulation();
