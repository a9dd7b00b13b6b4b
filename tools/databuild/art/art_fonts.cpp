/*
 * Lists the paths of the four system fonts used for art labels. A font that cannot be found is
 * listed as a "(missing) " path carrying the error text, so it still counts as an input.
 */
#include "tools/databuild/art/art_fonts.h"

#include <string>

#include "tools/databuild/font_faces.h"

std::vector<std::filesystem::path> ArtFontInputs() {
  std::vector<std::filesystem::path> inputs;
  for (SystemFont font : {SystemFont::kSansBold, SystemFont::kSansCondensedBold, SystemFont::kSerifBold,
                          SystemFont::kGothicProportional}) {
    std::string error;
    const auto path = FindSystemFont(font, error);
    inputs.push_back(path.empty() ? std::filesystem::path("(missing) " + error) : path);
  }
  return inputs;
}
