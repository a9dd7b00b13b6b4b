// Latin text in the decorative alphabets (AlphaFont 0..7) and numbers in the
// digit styles (NumberFont). Letters are drawn 2 pixels left of the pen and
// 4 above y; digits inside alphabet text come from the number sheet in the
// current digit style and offset.
#pragma once

#include "render/surface.h"

// The style and vertical offset of digits inside alphabet text; both 0 at
// start (the system menu sets 0 and -3 and they stay).
void SetAlphaDigitStyle(int style, int offset);

int MeasureAlphaText(const char* text, int alphabet);
// With soft the cells get soft edges. Returns the left edge where drawing
// started for right alignment, otherwise the pen x after the text.
int DrawAlphaText(const Surface& dst, const Surface& clip, int x, int y, const char* text, int alphabet,
                  int alignment, int soft);
// The decimal value ("+" in front of a value of 0 or more when plusSign is 1)
// at the style's fixed pitch, clipped to the frame surface. alpha other than 1
// draws translucent cells. Returns as DrawAlphaText.
int DrawNumber(const Surface& dst, int x, int y, int value, int style, int alignment, int plusSign, int soft,
               float alpha);
// The same clipped to clip (the map view's tags).
int DrawNumber(const Surface& dst, const Surface& clip, int x, int y, int value, int style, int alignment,
               int plusSign, int soft, float alpha);
