// The lettering of the text entry and of the name shown after it: the game's
// dialog font once the fonts are loaded, the kit's small font before (which
// shows Japanese as boxes).
#pragma once

#include <cstdint>

// Installs the painter into the kit; once, at start-up. It looks at the fonts
// each time it draws, so it follows them being loaded.
void InstallTextEntryFont();
// Draws Shift-JIS text with that lettering onto the kit's back buffer, the
// line's top-left at (x, y). The colour applies to the small font; the game's
// font keeps its own.
void DrawEntryText(int x, int y, const char* text, uint32_t colour);
