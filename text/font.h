// The game's bitmap fonts: two full fonts for Japanese and English text
// (TextFont 0 and 1: a glyph sheet addressed by character code plus a table
// of advance widths), eight decorative Latin alphabets (AlphaFont 0..7) whose
// widths are measured from their pixels, and a sheet of digit styles
// (NumberFont) with a fixed advance per style.
//
// Character codes of the full fonts (text is Shift-JIS): a byte 33..126 or
// 161..223 is its own code; 10 is a line break and 32 a space; any other byte
// starts a two-byte character whose code is first + 256 x second byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/surface.h"
#include "render/v12.h"

constexpr int kFontTintCount = 8;     // markup colours $0..$7; 7 is the shadow
constexpr int kAlphabetCount = 8;
constexpr int kAlphabetCells = 70;
constexpr int kNumberStyles = 16;
constexpr int kPffSize = 65536;

struct TextFont {
  uint8_t advance[kPffSize];  // the PFF contents, indexed by character code
  CV12HF sheet;
  int32_t cellWidth = 20;
  int32_t cellHeight = 20;
  int32_t glyphsPerColumn = 1500;
  int32_t spaceWidth = 8;
  int32_t lineHeight = 18;
  int32_t lastAdvance = 0;  // of the last measured or drawn character
  // The palette text returns to on "$-": the sheet's own palette 0 after
  // loading; a caller may point it at a tint to change the default colour.
  const Pixel* defaultPalettes = nullptr;
  const char* scanEnd = nullptr;   // where the last MeasureLine stopped
  const Pixel* tintBase = nullptr;  // tints[0], or null until built
  int16_t colourIndex = -1;         // current markup colour 0..9, -1 for none

  // The sheet's palette 0 as loaded, and the eight tinted copies.
  Pixel loadedPalette[256] = {};
  Pixel tints[kFontTintCount * 256] = {};
};

extern TextFont TextFonts[2];
extern CV12HF AlphaFonts[kAlphabetCount];
extern CV12HF NumberFont;
extern CV12HF KanaFont;  // loaded with the others, never drawn

// The code of the character at text and the bytes it takes (1 or 2; a lead
// byte whose partner is the terminator counts alone).
int GlyphCodeAt(const char* text, int* code);

// Draws (or, when dst.pixels is null, only measures) the character at text
// with its box at (x, y), sets lastAdvance, and returns the extra bytes the
// character used (0 or 1). Line breaks and spaces draw nothing.
int DrawGlyph(TextFont& font, const Surface& dst, const Surface& clip, int x, int y, const char* text);

// Makes `palette` (256 entries) the colour glyphs are drawn in.
void SetFontPalette(TextFont& font, const Pixel* palette);
// The tinted palette for markup digit d, or the default palettes when d is
// 8, 9 or the tints are not built yet.
const Pixel* FontTint(const TextFont& font, int d);
// Builds the eight tinted palettes from the sheet's palette 0 and sets
// tintBase (done by LoadFonts; a font set up again rebuilds its tints).
void BuildFontTints(TextFont& font);
void BuildTextFontTints();

// Takes a loaded glyph sheet and the PFF bytes (at least 65536) into the
// font and sets every field to its starting value. 0, or -1 for a short PFF.
int SetUpTextFont(TextFont& font, const uint8_t* pff, size_t pffSize);

// Measures every cell of the alphabet sheets into the width table.
void MeasureAlphabets();
// Advance of alphabet cell `cell`, from the measured table (0 outside it).
int AlphaWidth(int alphabet, int cell);
// Alphabet cell of a character: 'A'..'Z' 0..25, 'a'..'z' 26..51, the
// punctuation "!%&'()=[]?/+-.:" and 0xA5 52..67; -1 for any other byte.
int AlphaCell(unsigned char c);
// Fixed advance of a NumberFont digit style (0 outside 0..15).
int DigitAdvance(int style);

// Loads every font sheet and both advance files from "DATA.LE7", builds the
// full fonts' tints and measures the alphabets. 0, or -1 when any file is missing or damaged.
int LoadFonts();
// The same from whatever archive is open (tools).
int LoadFontsFromOpenArchive();
