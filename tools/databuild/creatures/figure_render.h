// A small software renderer for the unit figures: orthographic view from
// above the front, one light, soft shading and a dark outline.
#pragma once

#include "render/image_encode.h"
#include "tools/databuild/creatures/figure_model.h"

constexpr int kFigureCell = 64;       // chr.v12 cells are 64 x 64
constexpr int kFigureFeetX = 32;      // ground contact point inside the cell
constexpr int kFigureFeetY = 47;
constexpr int kFigureFrames = 36;     // one view every 10 degrees
constexpr int kFigureStillFrame = 18; // facing the viewer

// Frame f faces f x 10 degrees clockwise from screen-up. The picture is
// size x size; the feet sit at (feetX, feetY) and one model pixel is `scale`
// picture pixels.
RgbaPicture RenderFigure(const FigureModel& model, int frame, int size, float feetX, float feetY,
                         float scale);

// The 64 x 64 figure cell of a frame.
RgbaPicture RenderFigureCell(const FigureModel& model, int frame);

// The 16 x 16 small figure (main.v12 cells 88 + kind): the still pose scaled
// to fit, feet on the bottom row.
RgbaPicture RenderSmallFigure(const FigureModel& model);
