// Colour tables built once at renderer start-up and read-only afterwards:
// seven darkening tables, the red and blue tints of the unit layer, and the
// angle tables.
#pragma once

#include "render/surface.h"

constexpr int kColourTableSize = 32768;
constexpr int kDarkenLevels = 7;  // k = 0..6: (k + 1) / 8 brightness
constexpr int kAngleSteps = 630;  // 0.00 .. 6.29 radians

// Darken table k (0..6), indexed by pixel; the seven are stored contiguously.
const Pixel* DarkenTable(int k);
extern Pixel RedTintTable[kColourTableSize];
extern Pixel BlueTintTable[kColourTableSize];
// sin(i / 100) and cos(i / 100).
extern float SinTable[kAngleSteps];
extern float CosTable[kAngleSteps];

void BuildDarkenTables();
void BuildAngleTables();
void BuildTintTables();
