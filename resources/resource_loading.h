// The three steps that load the pictures every screen shares (render/sheets.h) from
// "DATA.LE7": once at start-up (fonts, interface sheets, sound effects), when
// the title opens (title pictures, the main interface sheet) and when a game
// is set up (the game pictures). Each step stops at the first failure, which
// the archive reader or the picture loader has already reported.
#pragma once

#include "render/sheets.h"

// Start-up: the data version check (a mismatch is reported and fails), the
// sound effects, the fonts, then the four interface sheets. 0 or -1.
int LoadStartupResources();
// The title's pictures and the main interface sheet. 0 or -1.
int LoadTitleImages();
// The game's pictures: a blank canvas in slot 0, the terrain palettes, the
// full-screen layers and the unit figures. 0 or -1.
int LoadGameImages();
// Frees the scene pictures and the full-screen layers; other sheets stay until
// they are loaded again.
void ReleaseSceneImages();
