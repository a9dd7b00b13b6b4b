#include "text/text_layout.h"

#include <gtest/gtest.h>

#include "font_fixture.h"

namespace {

// Glyph ink is two rows of white as wide as the advance ('A' 8, 'B' 6,
// 'x' 5, '$' 7, "。" 16, "、" 16, "，" 30 → clipped to its box).
class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeTextFont(font, {{'A', 8}, {'B', 6}, {'C', 4}, {'x', 5}, {'$', 7}, {0x4281, 16}, {0x4181, 16}, {0x4381, 30}});
    BuildFontTints(font);
    s = MakeSurface(pixels, 120, 100);
  }
  Pixel At(int x, int y) const { return pixels[y * 120 + x]; }
  // The first inked column of row y at or after x0, or -1.
  int InkFrom(int x0, int y) const {
    for (int x = x0; x < 120; ++x)
      if (At(x, y)) return x;
    return -1;
  }
  TextFont font;
  std::vector<Pixel> pixels;
  Surface s{};
};

}  // namespace

TEST_F(TextLayout, MarkupColoursAndTakesNoWidth) {
  const Pixel white = font.loadedPalette[255];
  const Pixel orange = FontTint(font, 5)[255];
  ASSERT_NE(white, orange);
  EXPECT_EQ(MeasureLine(font, "$5AB$-C"), 8 + 6 + 4);
  EXPECT_EQ(DrawText(font, s, s, 0, 0, "$5AB$-C", kAlignLeft, 0, 0), 18);
  EXPECT_EQ(At(0, 0), orange);
  EXPECT_EQ(At(8, 0), orange);
  EXPECT_EQ(At(14, 0), white);
  EXPECT_EQ(font.colourIndex, -1);

  // The colour stays in force after the call.
  DrawText(font, s, s, 0, 10, "$3A", kAlignLeft, 0, 0);
  DrawText(font, s, s, 0, 20, "A", kAlignLeft, 0, 0);
  EXPECT_EQ(At(0, 20), FontTint(font, 3)[255]);
  EXPECT_EQ(font.colourIndex, 3);
  // $8 and $9 draw in the default colour; ignoring markup keeps the colour.
  DrawText(font, s, s, 0, 30, "$8A", kAlignLeft, 0, 0);
  EXPECT_EQ(At(0, 30), white);
  EXPECT_EQ(font.colourIndex, 8);
  DrawText(font, s, s, 0, 40, "$1A", kAlignLeft, 0, 1);
  EXPECT_EQ(At(0, 40), white);
  EXPECT_EQ(font.colourIndex, 8);
}

TEST_F(TextLayout, DollarBeforeAnythingElseIsText) {
  EXPECT_EQ(MeasureLine(font, "$x"), 7 + 5);
  EXPECT_EQ(MeasureLine(font, "A$"), 8 + 7);
  EXPECT_EQ(DrawText(font, s, s, 0, 0, "$x", kAlignLeft, 0, 0), 12);
  EXPECT_NE(At(0, 0), 0);
  EXPECT_NE(At(7, 0), 0);
}

TEST_F(TextLayout, MeasuresLinesAndBlocks) {
  EXPECT_EQ(MeasureLine(font, nullptr), 0);
  const char* text = "AB\nA";
  EXPECT_EQ(MeasureLine(font, text), 14);
  EXPECT_EQ(font.scanEnd, text + 3);
  const char* empty = "";
  EXPECT_EQ(MeasureLine(font, empty), 0);
  EXPECT_EQ(font.scanEnd, empty);
  const struct {
    const char* text;
    int width;
    int lines;
  } cases[] = {{"A\nB\n", 8, 2}, {"", 0, 0}, {"\n", 0, 1}, {"B\nAA\nC", 16, 3}, {"\n\nA", 8, 3}};
  for (const auto& c : cases) {
    int lines = -1;
    EXPECT_EQ(MeasureBlock(font, c.text, &lines), c.width) << c.text;
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST_F(TextLayout, AlignsEachLineOnItsOwn) {
  EXPECT_EQ(DrawText(font, s, s, 50, 0, "AB\nA", kAlignCentre, 10, 0), 46 + 8);
  EXPECT_EQ(InkFrom(0, 0), 50 - 14 / 2);
  EXPECT_EQ(InkFrom(0, 10), 50 - 8 / 2);
  EXPECT_EQ(DrawText(font, s, s, 100, 30, "AB\nA", kAlignRight, 0, 0), 100);
  EXPECT_EQ(InkFrom(0, 30), 86);
  EXPECT_EQ(InkFrom(0, 30 + 18), 92);  // pitch 0 is the font's 18
  EXPECT_EQ(DrawText(font, s, s, 5, 0, nullptr, kAlignLeft, 0, 0), 5);
  // A final line break starts no line.
  EXPECT_EQ(DrawText(font, s, s, 0, 70, "A\n", kAlignCentre, 10, 0), 4);
  EXPECT_EQ(InkFrom(0, 80), -1);
}

TEST_F(TextLayout, WrapsBeforeReachingTheLimit) {
  // Width 24: two 'A's fit (8 + 8 < 24); the third would end exactly at the
  // limit and goes to the next line.
  EXPECT_EQ(DrawTextWrapped(font, s, s, 10, 0, 24, "AAAAA", 10), 30);
  EXPECT_EQ(InkFrom(26, 0), -1);
  EXPECT_EQ(InkFrom(0, 10), 10);
  EXPECT_EQ(InkFrom(26, 10), -1);
  EXPECT_EQ(InkFrom(0, 20), 10);
  // A line break starts a new line too.
  EXPECT_EQ(DrawTextWrapped(font, s, s, 0, 40, 100, "A\nB", 10), 60);
  EXPECT_EQ(InkFrom(0, 50), 0);
  EXPECT_EQ(DrawTextWrapped(font, s, s, 0, 0, 24, nullptr, 10), 0);
}

TEST_F(TextLayout, IdeographicStopHangsPastTheLimit) {
  // "AA。A": the stop does not fit (16 + 16 >= 24) but hangs at the end of
  // the first line; the 'A' after it starts the second.
  EXPECT_EQ(DrawTextWrapped(font, s, s, 0, 0, 24, "AA\x81\x42" "A", 10), 20);
  EXPECT_NE(At(16, 0), 0);
  EXPECT_NE(At(31, 0), 0);
  EXPECT_EQ(InkFrom(0, 10), 0);
  EXPECT_EQ(InkFrom(8, 10), -1);
  // Any other character moves down whole.
  DrawTextWrapped(font, s, s, 0, 40, 24, "AAA", 10);
  EXPECT_EQ(InkFrom(16, 40), -1);
  EXPECT_EQ(InkFrom(0, 50), 0);
}

TEST_F(TextLayout, CharacterWiderThanTheWidthStillMovesOn) {
  EXPECT_EQ(DrawTextWrapped(font, s, s, 0, 0, 4, "A\x81\x43" "B", 10), 30);
  EXPECT_EQ(InkFrom(0, 20), 0);
  EXPECT_EQ(DrawTextWrapped(font, s, s, 0, 40, 0, "AB", 10), 60);
}

TEST_F(TextLayout, ShadowUnderTheText) {
  const Pixel red = FontTint(font, 1)[255];
  DrawTextShadowed(s, 10, 10, 1, "A", kAlignLeft, 0, 0);  // uses TextFonts[0]
  TextFont& global = TextFonts[0];
  MakeTextFont(global, {{'A', 8}});
  BuildFontTints(global);
  DrawTextShadowed(s, 10, 10, 1, "A", kAlignLeft, 0, 0);
  EXPECT_EQ(At(10, 10), red);
  EXPECT_EQ(At(10, 11), red);
  EXPECT_EQ(At(10, 12), 0x1064);
  // The default colour is back afterwards.
  DrawText(global, s, s, 0, 50, "A", kAlignLeft, 0, 0);
  EXPECT_EQ(At(0, 50), global.loadedPalette[255]);
  // Without a colour the markup inside is honoured.
  DrawTextShadowed(s, 40, 10, -1, "$2A", kAlignLeft, 0, 0);
  EXPECT_EQ(At(40, 10), FontTint(global, 2)[255]);
  EXPECT_EQ(At(40, 12), 0x1064);
}
