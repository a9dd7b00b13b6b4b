// Small vector icons of the interface, drawn into a box whose centre is
// (cx, cy) and whose size is about s pixels, lit from the top left.
#pragma once

#include "tools/databuild/art/canvas.h"

// The art's shared colours.
namespace art {
constexpr Rgb kGold{214, 168, 76};
constexpr Rgb kGoldLight{255, 228, 150};
constexpr Rgb kGoldDark{120, 80, 30};
constexpr Rgb kIronLight{96, 96, 104};
constexpr Rgb kIronDark{34, 34, 40};
constexpr Rgb kInk{12, 8, 6};
constexpr Rgb kBone{226, 214, 184};
constexpr Rgb kParchment{244, 230, 196};
}  // namespace art

void IconArrow(Canvas& c, float cx, float cy, float s, bool up);
void IconSkull(Canvas& c, float cx, float cy, float s);
void IconChest(Canvas& c, float cx, float cy, float s);
void IconSpikes(Canvas& c, float cx, float cy, float s);
void IconPick(Canvas& c, float cx, float cy, float s);
void IconStairs(Canvas& c, float cx, float cy, float s);
void IconScroll(Canvas& c, float cx, float cy, float s);
void IconClock(Canvas& c, float cx, float cy, float s);
void IconCoins(Canvas& c, float cx, float cy, float s);
void IconCrystal(Canvas& c, float cx, float cy, float s);
void IconStar(Canvas& c, float cx, float cy, float s, Rgb colour);
void IconHeart(Canvas& c, float cx, float cy, float s);
void IconGear(Canvas& c, float cx, float cy, float s);
void IconSwords(Canvas& c, float cx, float cy, float s);
