// The two full-screen layers of the dungeon screen ("DATA\main.vha"): every
// caption and button face around the map view, opaque everywhere outside
// kMapView and empty inside it.
#pragma once

#include <string>

#include "render/surface.h"
#include "tools/databuild/art/canvas.h"

constexpr Rect kMapView{188, 66, 576, 400};

// battle = false: the normal layer (cell 0); true: the battle layer (cell 1).
bool DrawDungeonLayer(Canvas& canvas, bool battle, std::string& error);
