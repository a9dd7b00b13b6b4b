// Drawing a floor's terrain sample by sample through the palettes of the
// height-shading picture "DATA\KOUTEISA_QR.VH": row 2p + h of the picture is
// palette p (0..6) for the checker half h = (x + y) & 1, and column i is the
// colour of a sample whose magnitude is i (rock by height, dug ground by depth).
#pragma once

#include "render/surface.h"
#include "render/vh.h"

constexpr int kTerrainPaletteCount = 7;
constexpr int kTerrainPaletteWidth = 256;
constexpr int kTerrainDepthScale = 6;  // a dug sample sinks by -v / 6 pixels

// The palette numbers the shown floor is drawn with (ShowFloor sets them).
struct TerrainPaletteChoice {
  int ground = 1;
  int rock = 4;
};
TerrainPaletteChoice& TerrainPalettes();
// The pair of a floor: (1, 4), (3, 4), (1, 2), (3, 2), (5, 0), (5, 6).
TerrainPaletteChoice FloorPalettes(int floor);

// 0 when the picture holds all seven palettes, else -1.
int CheckTerrainPalettes(const PictureVH& picture);

// Draws the bound heightmap with map pixel (0, 0) at screen (originX, originY),
// clipped to clip. Normal mode sinks dug samples by -v / depthScale pixels and
// extends every sample down to the one below, so steps show as cliff faces;
// battle mode raises rock samples by v / 6 pixels and draws dug ground flat.
// A picture failing CheckTerrainPalettes draws nothing.
void DrawTerrain(const Surface& dst, const Surface& clip, int originX, int originY, const PictureVH& palettes,
                 TerrainPaletteChoice choice, int depthScale);
