// Driving screens in tests: input scheduled on the headless kit, and the close
// sweep every modal piece goes through.
#pragma once

#include <functional>

#include "platform/headless_kit.h"

// Input by presented frame (frame n: the message round after n presents, so
// a frame loop's callback sees it on its frame n when the loop starts at 0).
// A click or a key press is held on frame n and released on frame n + 1.
void ClickAt(HeadlessKit& kit, int frame, int x, int y, bool right = false);
void PressKeyAt(HeadlessKit& kit, int frame, int keyCode);
void MoveAt(HeadlessKit& kit, int frame, int x, int y);
void CloseAt(HeadlessKit& kit, int frame);

// For n = 0, 1, ... maxFrame: on a fresh headless kit (set up by `prepare`
// when given, its clock carried on from the installed one) runs `piece` with
// the window closed at frame n, and expects -1, no frame presented after the
// close, and FramePeriodUs and the loop depth (RunningScreens().size()) as
// they were before. A piece that ends by itself before frame n ends the sweep.
// `piece` runs frames and returns what the modal piece returned; PresentFlags
// must let frames end (kPresentEndsFrame), or no close could ever arrive.
void ExpectCloseSweep(const std::function<int()>& piece, int maxFrame,
                      const std::function<void(HeadlessKit&)>& prepare = {});
