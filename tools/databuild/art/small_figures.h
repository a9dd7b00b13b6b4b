// The small figures of main.v12 (cells 89..131, kind = cell - 88): the unit
// figures' still poses reduced to 16 x 16 by the creature renderer.
#pragma once

#include <filesystem>
#include <string>

#include "tools/databuild/art/sheet_maker.h"

constexpr int kFirstSmallFigure = 89;
constexpr int kSmallFigureKinds = 43;

// Adds kinds 1..43 in order. Returns false with a one-line reason when the
// figure models cannot be read.
bool AddSmallFigures(SheetMaker& sheet, const std::filesystem::path& assets, std::string& error);
