// Laying text out in the full fonts: measuring lines and blocks, aligned
// multi-line drawing with the colour markup, wrapping to a width, and drop-
// shadowed text.
//
// Markup: "$0".."$9" and "$-" draw nothing and take no width. "$d" makes the
// font's colour the tint of digit d ($0 yellow-green, $1 red, $2 green,
// $3 blue, $4 purple, $5 orange, $6 grey, $7 the shadow's near black; $8 and
// $9 the default colour); "$-" returns to the default. The colour stays in
// force across lines and after the call, until the next markup or a reset.
// A "$" followed by anything else is an ordinary character.
#pragma once

#include "render/surface.h"
#include "text/font.h"

enum TextAlign { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

// Width of the text up to its first line break or end; scanEnd is left just
// after the break, or at the terminator. A null text measures 0.
int MeasureLine(TextFont& font, const char* text);
// Width of the widest line; *lines gets the number of lines (a final line
// break starts none; an empty text has 0).
int MeasureBlock(TextFont& font, const char* text, int* lines);

// Draws each line aligned on x (left edge, centre or right edge); pitch 0 is
// the font's line height. With ignoreMarkup the codes are skipped without
// changing the colour. Returns the pen x after the last character (x for a
// null text).
int DrawText(TextFont& font, const Surface& dst, const Surface& clip, int x, int y, const char* text,
             int alignment, int pitch, int ignoreMarkup);
// Draws left-aligned, keeping each line narrower than maxWidth and breaking
// where the line-breaking rules allow (text/line_breaking.h). Returns the y
// of the line after the last one drawn (y for a null text).
int DrawTextWrapped(TextFont& font, const Surface& dst, const Surface& clip, int x, int y, int maxWidth,
                    const char* text, int pitch);
// Draws the text one pixel lower in the near-black shadow tint, then over it
// in the default colour, or in tint colourIndex when that is 0 or more (the
// default is restored afterwards). dst is also the clip unless one is given.
void DrawTextShadowed(const Surface& dst, int x, int y, int colourIndex, const char* text, int alignment, int pitch,
                      int fontNumber, const Surface* clip = nullptr);
