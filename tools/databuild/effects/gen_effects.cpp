// "DATA\effect.v12": 420 cells of 128 x 128 with the effect point at (64, 64),
// drawn from the runs of assets/effects/effects.txt; cells no run covers stay
// empty so every later cell keeps its number.
#include <fstream>
#include <sstream>

#include "tools/databuild/effects/effect_recipes.h"
#include "tools/databuild/generator.h"

namespace {

// The recipe file is the only input, and it is listed only when it exists, so a missing file
// yields an empty input list.
std::vector<std::filesystem::path> Inputs(const std::filesystem::path& assets) {
  if (!std::filesystem::exists(assets / kEffectRecipeSource)) return {};
  return {assets / kEffectRecipeSource};
}

bool Make(const GeneratorInput& input, std::vector<DataFile>& out, std::string& error) {
  std::ifstream in(input.assets / kEffectRecipeSource, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<EffectRecipe> recipes;
  // `!in` catches a recipe file that failed to open; a parse error from ReadEffectRecipes keeps
  // its own message, and the generic one only fills an empty error.
  if (!in || ReadEffectRecipes(text.str(), recipes, error) != 0) {
    if (error.empty()) error = std::string(kEffectRecipeSource) + ": cannot read";
    return false;
  }
  // Maps each cell to the recipe whose run covers it, with later recipes overwriting earlier ones
  // where runs overlap; for example, first = 10 with 8 run cells points cells 10..17 at that
  // recipe.
  std::vector<const EffectRecipe*> owner(kEffectCellCount, nullptr);
  for (const EffectRecipe& recipe : recipes) {
    for (int i = 0; i < EffectRunCells(recipe); ++i) owner[recipe.first + i] = &recipe;
  }
  V12Builder sheet;
  // An uncovered cell advances by one, and a run advances cell once per drawn picture, so the loop
  // enters each run at its first cell.
  for (int cell = 0; cell < kEffectCellCount;) {
    const EffectRecipe* recipe = owner[cell];
    if (recipe == nullptr) {
      sheet.AddEmptyCell(kEffectCell, kEffectCell);
      ++cell;
      continue;
    }
    // One palette a run, shared by its frames.
    std::vector<RgbaPicture> pictures;
    for (int i = 0; i < EffectRunCells(*recipe); ++i) pictures.push_back(DrawEffectCell(*recipe, i));
    std::vector<const RgbaPicture*> all;
    for (const RgbaPicture& picture : pictures) all.push_back(&picture);
    // The palette is built from all pictures of the run together, so every frame can be indexed
    // against it.
    const int palette = sheet.AddPalette(BuildPalette(all));
    for (const RgbaPicture& picture : pictures) {
      if (sheet.AddCell(picture, palette, error) < 0) {
        // Prefixes the builder's message with the number of the failing cell.
        error = "effect.v12 cell " + std::to_string(cell) + ": " + error;
        return false;
      }
      ++cell;
    }
  }
  out.push_back({"DATA\\effect.v12", sheet.Finish()});
  return true;
}

const bool registered = RegisterGenerator({"effects", 2, 0, Inputs, Make});

}  // namespace
