/*
 * Fills the shared lookup tables once, running every 15-bit pixel value through BlendColour, so
 * that drawing later costs one array index per pixel. The tables are static storage that reads as
 * zeros until the Build functions have run.
 */
#include "render/colour_tables.h"

#include <cmath>

#include "render/colour.h"

namespace {
Pixel g_darken[kDarkenLevels][kColourTableSize];

void BuildBlendTable(Pixel* table, uint16_t r8, uint16_t g8, uint16_t b8, uint32_t w) {
  for (int p = 0; p < kColourTableSize; ++p) table[p] = BlendColour(static_cast<Pixel>(p), r8, g8, b8, w);
}
}  // namespace

Pixel RedTintTable[kColourTableSize];
Pixel BlueTintTable[kColourTableSize];
float SinTable[kAngleSteps];
float CosTable[kAngleSteps];

const Pixel* DarkenTable(int k) {
  // Out-of-range levels clamp to 0..6 instead of indexing past g_darken.
  if (k < 0) k = 0;
  if (k >= kDarkenLevels) k = kDarkenLevels - 1;
  return g_darken[k];
}

void BuildDarkenTables() {
  // Weights run 32 to 224 toward black, so k = 0 keeps 1/8 of each channel and k = 6 keeps 7/8.
  for (int k = 0; k < kDarkenLevels; ++k) BuildBlendTable(g_darken[k], 0, 0, 0, (k + 1) * 32);
}

void BuildAngleTables() {
  for (int i = 0; i < kAngleSteps; ++i) {
    SinTable[i] = std::sin(static_cast<float>(i) / 100.0f);
    CosTable[i] = std::cos(static_cast<float>(i) / 100.0f);
  }
}

void BuildTintTables() {
  BuildBlendTable(RedTintTable, 246, 32, 18, 102);
  BuildBlendTable(BlueTintTable, 32, 48, 255, 102);
}
