// Small fonts made in the tests: ".v12" sheets written from index grids, and
// full fonts whose glyphs are solid blocks of known width.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "render/surface.h"
#include "text/font.h"

// A cell as palette indexes, row by row; -1 is transparent.
struct FixtureCell {
  int width = 0;
  int height = 0;
  std::vector<int> pixels;
  int topBlank = 0;
};

// Palette 0 maps index i to grey level i (red = green = blue = i).
std::vector<uint8_t> MakeV12(const std::vector<FixtureCell>& cells);

// A cell width x height whose ink is the rectangle inkWidth x inkHeight at
// its top-left corner, in palette index `index`.
FixtureCell BlockCell(int width, int height, int inkWidth, int inkHeight, int index);

// Sets up `font` with a sheet holding, for each code, a glyph box
// whose top two rows are inked with palette index 255 (white) across the
// glyph's advance `advance[code]` (at least 1, at most the 20-pixel box).
// The sheet is one cell covering the whole grid, or one cell per grid row.
void MakeTextFont(TextFont& font, const std::map<int, int>& advance, bool oneCell = false);

// A surface over `pixels` (width x height, filled with `fill`).
Surface MakeSurface(std::vector<Pixel>& pixels, int width, int height, Pixel fill = 0);
