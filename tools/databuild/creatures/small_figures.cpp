/*
 * Loads the figure models and renders each one's 16 x 16 small figure into the caller's vector, in
 * the order the models were loaded.
 */
#include "tools/databuild/creatures/small_figures.h"

#include "tools/databuild/creatures/figure_render.h"

int MakeSmallFigures(const std::filesystem::path& assets, std::vector<RgbaPicture>& figures, std::string& error) {
  std::vector<FigureModel> models;
  if (LoadFigureModels(assets, models, error) != 0) return -1;
  // Cleared only after a successful load, so a failed load leaves the caller's figures untouched.
  figures.clear();
  for (const FigureModel& model : models) figures.push_back(RenderSmallFigure(model));
  return 0;
}
