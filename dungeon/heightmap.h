// The terrain of a floor: 608 x 432 signed samples, one per map pixel. Positive
// samples are rock, negative ones dug ground whose depth is its elevation. One
// floor buffer is bound at a time; every shaping operation acts on it.
#pragma once

#include <cstdint>

#include "dungeon/game_state.h"
#include "render/surface.h"

constexpr uint32_t HeightmapBorrowed = 1u << 0;  // the samples are a floor buffer of the state block
constexpr uint32_t HeightmapBattle = 1u << 1;    // battle mode: the terrain's sign is reversed

struct Heightmap {
  int32_t width = kHeightmapWidth;
  int32_t height = kHeightmapHeight;
  int32_t sampleCount = kHeightmapSamples;
  int16_t maxValue = 255;
  int16_t minValue = -255;
  Rect clip = {0, 0, kHeightmapWidth, kHeightmapHeight};
  uint32_t flags = 0;
  int16_t* samples = nullptr;
};

// The process-wide terrain object.
Heightmap& Terrain();
void BindFloor(int floor);
inline bool InBattleMode() { return (Terrain().flags & HeightmapBattle) != 0; }
void SetBattleMode(bool on);
void SetCarveLimits(int maxValue, int minValue);
// The limits of object placement and excavation: 70 + R(2) and -130 + R(2).
void SetPlacementCarveLimits();

// Shaping operations on the bound heightmap; rectangles are centred on (cx, cy)
// and clipped to the map. R(n) below is the kit's random integer 0..n.
void FillRandomWalk(int cx, int cy, int w, int h, int a, int b);
void AddRect(int cx, int cy, int w, int h, int delta);
void NoiseRect(int cx, int cy, int w, int h);
void ShrinkingRect(int cx, int cy, int w, int h, int delta);
void TentLine(int x0, int y, int x1, int delta);
void DiamondCarve(int cx, int cy, int size);
void RoughDiamond(int cx, int cy, int size, int delta);
void CarveHole(int px, int py, int size);

// Ground height of a map pixel on the bound floor; lower is lower ground.
int Elevation(int px, int py);

// Derives the floor's rock cells and open sides from its heightmap.
void RebuildWalls(int floor);
void RebuildAllWalls();

// A new floor of solid textured rock (style 0) or of mounds (style 1) into the
// bound buffer; -1 when the player quit meanwhile.
int GenerateFloor(int style);
// The open field of battle mode into the bound buffer; -1 on a quit request.
int GenerateBattleField();

// One stroke of the terrain tool at map point (x, y): direction +1 raises, -1
// digs; brush is the tool's strength. (*prevX, *prevY) is the previous stroke
// point (-1 when none) and becomes (x, y).
void TerrainStroke(int x, int y, int brush, int direction, int* prevX, int* prevY);
