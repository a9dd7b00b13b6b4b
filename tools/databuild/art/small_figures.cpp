/*
 * Appends the creature renderer's small figures in the order given. On a nonzero result nothing is
 * added and false is returned.
 */
#include "tools/databuild/art/small_figures.h"

#include "tools/databuild/creatures/small_figures.h"

bool AddSmallFigures(SheetMaker& sheet, const std::filesystem::path& assets, std::string& error) {
  std::vector<RgbaPicture> figures;
  if (MakeSmallFigures(assets, figures, error) != 0) return false;
  for (const RgbaPicture& figure : figures) sheet.Add(figure);
  return true;
}
