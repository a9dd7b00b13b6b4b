// Small geometry and arithmetic helpers shared by the renderer and the game.
#pragma once

#include <cstdint>

#include "render/surface.h"

struct Point {
  int32_t x;
  int32_t y;
};

// 1 when (x, y) lies in rect (right and bottom edges excluded), else 0.
int PointInRect(int x, int y, const Rect& rect);

// The angle h in [0, 2*pi) whose (sin h, cos h) points from the first point to
// the second, y growing downward: down 0, right pi/2, up pi, left 3*pi/2.
// Single precision; the same point gives 0.
float HeadingTo(int fromX, int fromY, int toX, int toY);

// The point d pixels from origin toward (x, y) along the longer axis (ties go
// to the vertical one), the other coordinate moved in proportion. The origin
// itself when (x, y) is the origin.
Point StepToward(Point origin, int x, int y, int d);

// A random integer between a and b inclusive (the kit's generator).
int Between(int a, int b);

// a + a * p / 100, rounded half up on the tenths digit.
int AddPercent(int a, int p);
