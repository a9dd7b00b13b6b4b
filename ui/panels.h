// The decorated panels and strips every screen draws its information into,
// the dropped shadow, the announcement banner, the caption strip, the
// spotlight and the dimmed dungeon view behind the sub-screens. All are
// stateless and clipped to the destination surface.
#pragma once

#include "render/surface.h"
#include "text/font.h"

// The standard information panel: a translucent fill, a framed edge, a drop
// shadow and the corner pieces. Nothing when (x, y) is off the 960 x 540
// screen; with clip the panel is cut to end at the screen's edges.
void DrawFramedPanel(const Surface& surface, int x, int y, int w, int h, Pixel frameColour,
                     Pixel fillColour, bool clip);
// A d-pixel shadow right of and below (x, y, w, h); nothing when it would
// pass the surface's right or bottom edge.
void DrawDropShadow(const Surface& surface, int x, int y, int w, int h, int d);
// A framed panel ending at the screen's right margin with the label in the
// title alphabet and the value's digits right-aligned clear of it; it widens
// to the left so that values up to five digits (and any larger) never touch
// the label.
void DrawForcePanel(const Surface& surface, int y, int labelEntry, const char* label, int value, Pixel frameColour);
// A w x h framed panel centred on the screen and moved by (dx, dy), its lines
// centred 7 pixels below its top, 21 apart. font: 0 or 1.
void DrawTextPanel(const Surface& surface, int dx, int dy, int w, int h, const char* text, int font,
                   Pixel frameColour, Pixel fillColour);
// The same, sized to the text.
void DrawFittedTextPanel(const Surface& surface, int dx, int dy, const char* text, int font,
                         Pixel frameColour);
// The paper-tiled panel of the text pages, with its side borders and shadow.
void DrawTiledPanel(const Surface& surface, int x, int y, int w, int h);
// A full-width dark strip over rows 220..319 with rules above and below and
// the text centred in it.
void DrawBanner(const Surface& surface, const char* text);
// A fixed word the letter sprites draw (alphabet, as DrawAlphaText), or in
// Japanese the language table's entry in text font `font`, shadowed, its top
// near y. Returns the pen after it (its left edge when right-aligned).
int DrawWord(const Surface& s, int x, int y, int entry, const char* english, int alphabet, int align, int font = 1);
// The same, clipped to clip.
int DrawWord(const Surface& s, const Surface& clip, int x, int y, int entry, const char* english, int alphabet,
             int align, int font = 1);
// The width DrawWord takes.
int MeasureWord(int entry, const char* english, int alphabet, int font = 1);
// The please-wait notice for the banner, in the player's language.
const char* PleaseWaitText();
// A one-line label strip on the frame surface centred on centreX, kept on
// the screen.
void DrawCaption(int centreX, int y, const char* text);
// The background of the sub-screens over the dungeon screen: blurred and
// darkened, the status panel at the top a little brighter.
void DimDungeonView(const Surface& surface);
// Darkens through table k everything of the screen outside the rectangle.
void DarkenOutside(const Surface& surface, const Rect& keep, int k);

// Text in a panel starts in the font's default colour whatever earlier text
// left set.
void ResetTextColour(TextFont& font);
