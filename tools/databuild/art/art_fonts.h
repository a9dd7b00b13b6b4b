// The system fonts the interface art draws its labels with: inputs of every
// art generator, so a changed font file rebuilds the pictures.
#pragma once

#include <filesystem>
#include <vector>

std::vector<std::filesystem::path> ArtFontInputs();
