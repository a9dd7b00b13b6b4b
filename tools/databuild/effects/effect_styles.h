// The animation styles of the map effects. Each draws one frame of a run
// (frame 0 .. frames - 1) onto a canvas and says how the cell is stored.
#pragma once

#include <string>

#include "tools/databuild/effects/effect_canvas.h"

struct EffectRecipe {
  int first = 0;   // first cell of the run
  int frames = 0;  // cells in the run
  std::string style;
  float size = 0;  // the style's main size in pixels
  EffectColour main{};
  EffectColour accent{};
};

// True when the style exists.
bool IsEffectStyle(const std::string& style);
// Cells a style's run takes for the given frame count (slashes: 8 directions).
int EffectRunCells(const EffectRecipe& recipe);
// The picture of cell `index` (0 .. EffectRunCells - 1) of the run.
RgbaPicture DrawEffectCell(const EffectRecipe& recipe, int index);
