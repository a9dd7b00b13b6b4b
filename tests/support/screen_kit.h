// Driving screens in tests: input scheduled on the headless kit, and the close
// sweep every modal piece goes through.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_kit.h"

// Input by presented frame (frame n: the message round after n presents, so
// a frame loop's callback sees it on its frame n when the loop starts at 0).
// A click or a key press is held on frame n and released on frame n + 1.
void ClickAt(HeadlessKit& kit, int frame, int x, int y, bool right = false);
void PressKeyAt(HeadlessKit& kit, int frame, int keyCode);
void MoveAt(HeadlessKit& kit, int frame, int x, int y);
void CloseAt(HeadlessKit& kit, int frame);

// Input that follows the screens rather than frame numbers: each step waits
// until its screen has been the innermost one for three frames, then clicks
// at (x, y) (or presses the key) for 40 ms of the kit's time.
struct ScreenStep {
  std::string screen;
  int x = 0, y = 0;
  int key = 0;  // a key instead of a click
  bool right = false;
  std::function<void()> first;  // runs just before the input
};
// Schedules the steps over the kit's next `frames` presented frames; the
// count of steps taken so far.
std::shared_ptr<const size_t> FollowScreens(HeadlessKit& kit, std::vector<ScreenStep> steps, int frames);

// For n = 0, 1, ... maxFrame: on a fresh headless kit (set up by `prepare`
// when given, its clock carried on from the installed one) and from the same
// game and run state and random numbers each time, runs `piece` with the window closed at frame
// n, and expects -1, no frame presented after the close, FramePeriodUs and the
// loop depth (RunningScreens().size()) as they were before, and what the
// player owns (possessions.h) either as it was before or, for a close after
// the piece's own purchase or removal, as the whole run left it: a closed
// window never pays, makes or takes anything of its own. A piece that ends by
// itself before frame n ends the sweep (and leaves its game state); one sweep
// covers one purchase or removal at most. `piece` runs frames and returns what
// the modal piece returned; PresentFlags must let frames end
// (kPresentEndsFrame), or no close could ever arrive.
void ExpectCloseSweep(const std::function<int()>& piece, int maxFrame,
                      const std::function<void(HeadlessKit&)>& prepare = {});
