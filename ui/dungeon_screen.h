// The dungeon screen's picture, drawn from scratch every frame: the cached
// background (terrain of the shown floor and the screen layer with its fixed
// labels), the approach lane, the map layer, the tool cursor, the status bar,
// the shading of unavailable commands, the effects and the message ticker.
#pragma once

#include "render/surface.h"

// Rebuilds the cached background in SceneBuffer (after a floor switch, a
// terrain change, a new tool or a load).
void RefreshBackground();

// Draws the whole screen into dst (normally the frame surface; a work copy
// for transitions). refresh rebuilds the background first; noEffects leaves
// out the effects list.
void DrawDungeonScreen(const Surface& dst, bool refresh, bool noEffects);

// The screen drawn into dst, darkened through table k and softened whole:
// the background of the score screen and the web ranking.
void DrawDimmedDungeon(const Surface& dst, int k);
