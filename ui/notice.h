// Waiting for the player: the framed notice that waits for a click or key
// ("notice"), and the same wait over a given picture ("click").
#pragma once

#include "render/surface.h"

// Shows the text in a framed panel centred on the screen and moved by
// (dx, dy), dissolved in (shown at once while Shift is held), and waits for a
// button, Space, Enter, Escape or Tab. With waitMs > 0 input is ignored for
// that long first. 0, or -1 when the window was closed.
[[nodiscard]] int ShowNotice(const char* text, int dx, int dy, int waitMs);
// The text of the notice waiting now (the innermost one), or null: what the
// play tool reports.
const char* WaitingNoticeText();
// Waits over the picture with the bobbing "continue" pointer. 0 or -1.
[[nodiscard]] int WaitForClick(const Surface& picture);
