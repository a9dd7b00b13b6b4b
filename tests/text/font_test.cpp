/*
 * Checks character-code decoding, font setup, glyph drawing and clipping, markup tints and
 * alphabet measurement against fixture fonts whose glyphs are solid blocks of known width. Most
 * tests share one font built on first use; one builds its own from a sheet of rows, and the
 * alphabet tests load AlphaFonts directly.
 */
#include "text/font.h"

#include <gtest/gtest.h>

#include "font_fixture.h"

namespace {

// Built on first call and never freed; changes one test makes to it, such as building tints, are
// seen by tests that run later.
TextFont& Font() {
  static TextFont* font = [] {
    auto* f = new TextFont;
    // One-cell sheet: 0x410D (16653) sits at grid column 11, row 153.
    MakeTextFont(*f, {{'A', 8}, {'B', 6}, {0x4081, 5}, {0x410D, 3}}, true);
    return f;
  }();
  return *font;
}

}  // namespace

TEST(Font, CharacterCodes) {
  const struct {
    const char* text;
    int code;
    int bytes;
  } cases[] = {
      {"A", 'A', 1},          {"\xB1", 0xB1, 1},   {"\n", 10, 1},
      {" ", 32, 1},           {"\x82\xA0", 0xA082, 2},
      {"\rA", 0x410D, 2},     // a stray carriage return swallows the next byte
      {"\tA", 0x4109, 2},     // so does a tab
      {"\x88", 0x88, 1},      // a lead byte before the terminator stands alone
      {"~", '~', 1},          {"\x7F" "A", 0x417F, 2},
  };
  // Each case checks both the byte count consumed and the decoded code.
  for (const auto& c : cases) {
    int code = -1;
    EXPECT_EQ(GlyphCodeAt(c.text, &code), c.bytes) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
  }
}

TEST(Font, SetUpOverridesTheSpaceAdvances) {
  TextFont& font = Font();
  EXPECT_EQ(font.advance[' '], 8);
  // The map gave 0x4081 an advance of 5; after setup it reads 16, and 0x4581, absent from the map,
  // reads 8.
  EXPECT_EQ(font.advance[0x4081], 16);
  EXPECT_EQ(font.advance[0x4581], 8);
  EXPECT_EQ(font.advance['A'], 8);
  EXPECT_EQ(font.colourIndex, -1);
  EXPECT_EQ(font.defaultPalettes, font.loadedPalette);
  const uint8_t shortPff[100] = {};
  // A 100-byte table is refused with -1, and the advances already set stay unchanged.
  EXPECT_EQ(SetUpTextFont(font, shortPff, sizeof shortPff), -1);
  EXPECT_EQ(font.advance['A'], 8);  // left as it was
}

TEST(Font, GlyphResultsAndAdvances) {
  TextFont& font = Font();
  std::vector<Pixel> pixels;
  const Surface s = MakeSurface(pixels, 64, 64);
  EXPECT_EQ(DrawGlyph(font, s, s, 0, 0, "\x81\x40"), 1);  // full-width space: drawn never, though it has ink
  EXPECT_EQ(font.lastAdvance, 16);
  EXPECT_EQ(DrawGlyph(font, s, s, 0, 0, " "), 0);
  EXPECT_EQ(font.lastAdvance, 8);
  EXPECT_EQ(DrawGlyph(font, s, s, 0, 0, "\n"), 0);
  EXPECT_EQ(font.lastAdvance, 0);
  // Nothing has been inked yet: the full-width space returned 1 but wrote no pixel.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 64 * 64);
  // "\rA" decodes as 0x410D, whose advance is 3.
  EXPECT_EQ(DrawGlyph(font, s, s, 0, 0, "\rA"), 1);
  EXPECT_EQ(font.lastAdvance, 3);
  EXPECT_NE(pixels[0], 0);
}

TEST(Font, GlyphIsCutAtTheClipAndNeverShowsItsNeighbours) {
  TextFont& font = Font();
  std::vector<Pixel> pixels;
  const Surface s = MakeSurface(pixels, 64, 64);
  // Clip rectangle from x 10 to the right edge.
  const Surface clip{nullptr, 10, 0, 54, 64, 0};
  DrawGlyph(font, s, clip, 7, 5, "A");  // ink columns 7..14, rows 5..6
  // Ink columns 7..9 fall left of the clip, so only 10..14 are written.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(pixels[5 * 64 + x] != 0, x >= 10 && x <= 14) << x;
  // 'B' lies right below 'A' in the sheet; the glyph box keeps it out.
  for (int y = 7; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(pixels[y * 64 + x], 0) << x << "," << y;
  // Measuring only: a surface without pixels.
  const Surface measure{nullptr, 0, 0, 0, 0, 0};
  // Drawing into a surface without pixels returns 0 but still sets lastAdvance.
  EXPECT_EQ(DrawGlyph(font, measure, measure, 0, 0, "B"), 0);
  EXPECT_EQ(font.lastAdvance, 6);
}

TEST(Font, GlyphFromASheetOfRows) {
  TextFont font;
  MakeTextFont(font, {{'A', 8}, {'B', 6}, {0xA082, 12}});
  std::vector<Pixel> pixels;
  const Surface s = MakeSurface(pixels, 64, 64);
  // 0xA082 (41090) is grid column 27, row 590, so the glyph comes from cell 590 at x 540; its 12 x
  // 2 block gives the 24 inked pixels.
  EXPECT_EQ(DrawGlyph(font, s, s, 30, 40, "\x82\xA0"), 1);
  EXPECT_EQ(font.lastAdvance, 12);
  for (int x = 0; x < 64; ++x) EXPECT_EQ(pixels[40 * 64 + x] != 0, x >= 30 && x < 42) << x;
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 64 * 64 - 24);
}

TEST(Font, TintsFollowTheMarkupDigits) {
  TextFont& font = Font();
  EXPECT_EQ(FontTint(font, 3), font.defaultPalettes);  // not built yet
  BuildFontTints(font);
  EXPECT_EQ(FontTint(font, 0), font.tintBase);
  EXPECT_EQ(FontTint(font, 5), font.tintBase + 5 * 256);
  EXPECT_EQ(FontTint(font, 7)[255], 0x1064);
  EXPECT_EQ(FontTint(font, 8), font.defaultPalettes);
  EXPECT_EQ(FontTint(font, 9), font.defaultPalettes);
  EXPECT_NE(FontTint(font, 1)[255], font.loadedPalette[255]);
  EXPECT_EQ(FontTint(font, 1)[0], 0);  // black stays black
}

TEST(Font, AlphabetWidthsAreMeasuredFromInk) {
  for (int a = 0; a < kAlphabetCount; ++a) {
    FixtureCell letter = BlockCell(12, 10, 5, 4, 1);   // ink columns 0..4
    letter.pixels[3 * 12 + 9] = 255;                    // index 255 is not ink
    FixtureCell dot = BlockCell(12, 10, 3, 2, 7);
    FixtureCell empty = BlockCell(12, 10, 0, 0, 0);
    // Lower than cell 0: only its rows inside cell 0's height count.
    FixtureCell tall = BlockCell(12, 8, 2, 8, 4);
    tall.topBlank = 4;
    tall.pixels[0 * 12 + 6] = 4;   // canvas row 4: counted
    tall.pixels[7 * 12 + 10] = 4;  // canvas row 11: outside
    // 67 cells, so cell 69 lies beyond the sheet and measures like the empty cell.
    std::vector<FixtureCell> cells(67, letter);
    cells[1] = empty;
    cells[2] = tall;
    cells[65] = dot;  // '.'
    ASSERT_EQ(LoadV12Bytes(MakeV12(cells), AlphaFonts[a], "alphabet"), 0);
  }
  MeasureAlphabets();
  for (int a = 0; a < kAlphabetCount; ++a) {
    // Alphabets 3, 6 and 7 add 2 to every width, alphabet 2 adds 1, and alphabet 4 adds 2 more for
    // '.'; the base is the last inked column: 4 for cell 0, 6 for the tall cell, 2 for '.', -1 for
    // none.
    const int extra = (a == 3 || a == 6 || a == 7) ? 2 : 0;
    const int bonus = a == 2 ? 1 : 0;
    EXPECT_EQ(AlphaWidth(a, 0), 4 + extra + bonus) << a;
    EXPECT_EQ(AlphaWidth(a, 1), extra - 1 + bonus) << a;
    EXPECT_EQ(AlphaWidth(a, 2), 6 + extra + bonus) << a;
    EXPECT_EQ(AlphaWidth(a, 65), 2 + extra + bonus + (a == 4 ? 2 : 0)) << a;
    EXPECT_EQ(AlphaWidth(a, 69), extra - 1 + bonus) << a;  // beyond the sheet
  }
  // Alphabet 8 and cell 70 both give 0, unlike cell 69's -1 base.
  EXPECT_EQ(AlphaWidth(8, 0), 0);
  EXPECT_EQ(AlphaWidth(0, 70), 0);
}

TEST(Font, AlphabetCells) {
  const struct {
    unsigned char c;
    int cell;
  } cases[] = {{'A', 0}, {'Z', 25}, {'a', 26}, {'j', 35}, {'z', 51}, {'!', 52}, {'.', 65},
               {':', 66}, {0xA5, 67}, {'0', -1}, {' ', -1}, {'#', -1}, {0, -1}};
  for (const auto& c : cases) EXPECT_EQ(AlphaCell(c.c), c.cell) << int(c.c);
}
