/*
 * Parses recipe text one line at a time into EffectRecipe values, checking each "run" line's
 * fields, colours, style and cell range. A shared table of used cells makes any two overlapping
 * runs fail. The first bad line stops the parse, with "file:line: " prefixed to the error, and
 * recipes then keeps the runs read before that line.
 */
#include "tools/databuild/effects/effect_recipes.h"

#include <sstream>

int ReadEffectRecipes(const std::string& text, std::vector<EffectRecipe>& recipes, std::string& error) {
  std::vector<bool> used(kEffectCellCount, false);
  std::istringstream in(text);
  std::string line;
  int number = 0;
  recipes.clear();
  while (std::getline(in, line)) {
    ++number;
    // Text from '#' onward is dropped. Blank and comment-only lines are skipped but still counted,
    // so error line numbers match the file.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    const std::string where = std::string(kEffectRecipeSource) + ":" + std::to_string(number) + ": ";
    EffectRecipe recipe;
    float rgb[6];
    if (first != "run" || !(words >> recipe.first >> recipe.frames >> recipe.style >> recipe.size)) {
      error = where + "expected 'run FIRST FRAMES STYLE SIZE' and two colours";
      return -1;
    }
    for (float& v : rgb) {
      if (!(words >> v) || v < 0 || v > 255) {
        error = where + "expected two colours of three values 0..255";
        return -1;
      }
    }
    if (!IsEffectStyle(recipe.style)) {
      error = where + "unknown style '" + recipe.style + "'";
      return -1;
    }
    // Slash runs take frames x 8 cells. For example, first 400 with 3 slash frames needs 24 cells,
    // and 424 > 420 is rejected.
    if (recipe.frames < 1 || recipe.first < 0 || recipe.first + EffectRunCells(recipe) > kEffectCellCount) {
      error = where + "the run does not fit in cells 0.." + std::to_string(kEffectCellCount - 1);
      return -1;
    }
    for (int i = recipe.first; i < recipe.first + EffectRunCells(recipe); ++i) {
      if (used[i]) {
        error = where + "cell " + std::to_string(i) + " already belongs to another run";
        return -1;
      }
      used[i] = true;
    }
    for (int c = 0; c < 3; ++c) {
      // Colours are stored as 0..1 fractions: the first three values are main, the last three
      // accent.
      recipe.main[c] = rgb[c] / 255.0f;
      recipe.accent[c] = rgb[3 + c] / 255.0f;
    }
    recipes.push_back(recipe);
  }
  return 0;
}
