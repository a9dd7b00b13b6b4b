// The small figures of main.v12 (cells 88 + kind): for the interface sheet's
// generator, which declares kFigureModelSource among its inputs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "render/image_encode.h"

// One 16 x 16 picture per kind 1..43 (index kind - 1), the still pose with
// the feet on the bottom row. Returns 0, or -1 with a one-line reason.
int MakeSmallFigures(const std::filesystem::path& assets, std::vector<RgbaPicture>& figures, std::string& error);
