// Placeholder small figures of main.v12 (cells 89..131, kind = cell - 88):
// a 16 x 16 silhouette per kind, monsters warm, heroes cool. The creature
// renderer is meant to replace this step with reduced unit figures.
#pragma once

#include "tools/databuild/art/sheet_maker.h"

constexpr int kFirstSmallFigure = 89;
constexpr int kSmallFigureKinds = 43;

void AddSmallFigures(SheetMaker& sheet);
