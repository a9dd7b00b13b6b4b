// The effect runs of assets/effects/effects.txt: where each run starts, how
// many frames it has, its style, size and colours.
#pragma once

#include <string>
#include <vector>

#include "tools/databuild/effects/effect_styles.h"

constexpr int kEffectCellCount = 420;
constexpr const char* kEffectRecipeSource = "effects/effects.txt";

// Reads "run FIRST FRAMES STYLE SIZE R G B R G B" lines. Runs must fit in the
// sheet and not overlap. Returns 0, or -1 with a one-line reason.
int ReadEffectRecipes(const std::string& text, std::vector<EffectRecipe>& recipes, std::string& error);
