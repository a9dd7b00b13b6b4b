#include "text/alpha_text.h"

#include <gtest/gtest.h>

#include "font_fixture.h"
#include "render/renderer.h"
#include "text/font.h"
#include "text/text_layout.h"

namespace {

// Alphabet 0: every letter and punctuation cell 6 pixels wide with ink in
// grey index 100 + cell; 'j' 10 wide. Number sheet: each of the 192 cells a
// 1 x 1 dot in grey index `cell`.
class AlphaText : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<FixtureCell> letters;
    for (int c = 0; c < 68; ++c) letters.push_back(BlockCell(12, 10, c == 35 ? 11 : 7, 1, 100 + c));
    ASSERT_EQ(LoadV12Bytes(MakeV12(letters), AlphaFonts[0], "alphabet"), 0);
    std::vector<FixtureCell> digits;
    for (int c = 0; c < 192; ++c) digits.push_back(BlockCell(4, 4, 1, 1, c));
    ASSERT_EQ(LoadV12Bytes(MakeV12(digits), NumberFont, "digits"), 0);
    MeasureAlphabets();
    s = MakeSurface(pixels, 120, 40);
    FrameSurface = s;
    SetAlphaDigitStyle(0, 0);
  }
  void TearDown() override { FrameSurface = Surface{}; }
  static Pixel Grey(int i) { return Rgb8To555(i, i, i); }
  Pixel At(int x, int y) const { return pixels[y * 120 + x]; }
  std::vector<Pixel> pixels;
  Surface s{};
};

}  // namespace

TEST_F(AlphaText, LaysOutLettersDigitsAndSpaces) {
  ASSERT_EQ(AlphaWidth(0, 0), 6);
  // 'A' at pen 20 - 2; then '1' at 24, pen 33; '.' gets the extra pixel after
  // a digit and is not moved left: at 34, pen 40; space: 'j' is 10, so 5.
  // 'b' at 45 - 2.
  EXPECT_EQ(DrawAlphaText(s, s, 20, 10, "A1. b", 0, kAlignLeft, 0), 49);
  EXPECT_EQ(At(18, 6), Grey(100 + 0));
  EXPECT_EQ(At(24, 10), Grey(1));
  EXPECT_EQ(At(34, 6), Grey(100 + 65));
  EXPECT_EQ(At(43, 6), Grey(100 + 27));
  EXPECT_EQ(MeasureAlphaText("A1. b", 0), 49 - 20);
  // Right alignment returns the left edge and ends at x.
  EXPECT_EQ(DrawAlphaText(s, s, 100, 30, "AB", 0, kAlignRight, 0), 92);
  EXPECT_EQ(At(90, 26), Grey(100));
}

TEST_F(AlphaText, DigitStyleAndUnknownBytes) {
  SetAlphaDigitStyle(7, -3);
  DrawAlphaText(s, s, 0, 10, "2", 0, kAlignLeft, 0);
  EXPECT_EQ(At(0, 7), Grey(12 * 7 + 2));
  EXPECT_EQ(MeasureAlphaText("22", 0), 2 * 10);
  // Measuring counts an unknown byte like a digit for the next letter's
  // extra pixel but gives it no width.
  EXPECT_EQ(MeasureAlphaText("#", 0), 0);
  EXPECT_EQ(MeasureAlphaText("A#A", 0), 4 + 1 + 4);
  EXPECT_EQ(MeasureAlphaText(nullptr, 0), 0);
  EXPECT_EQ(MeasureAlphaText("A", 9), 0);
}

TEST_F(AlphaText, NumbersAtFixedPitch) {
  EXPECT_EQ(DrawNumber(s, 10, 0, -25, 0, kAlignLeft, 0, 0, 1.0f), 10 + 27);
  EXPECT_EQ(At(10, 0), Grey(11));
  EXPECT_EQ(At(19, 0), Grey(2));
  EXPECT_EQ(At(28, 0), Grey(5));
  EXPECT_EQ(DrawNumber(s, 60, 10, 25, 0, kAlignLeft, 1, 0, 1.0f), 87);
  EXPECT_EQ(At(60, 10), Grey(10));
  EXPECT_EQ(At(69, 10), Grey(2));
  // Plus sign only for 0 or more; centred and right alignment.
  EXPECT_EQ(DrawNumber(s, 100, 20, -3, 14, kAlignRight, 1, 0, 1.0f), 100 - 24);
  EXPECT_EQ(At(76, 20), Grey(12 * 14 + 11));
  EXPECT_EQ(DrawNumber(s, 50, 30, 0, 1, kAlignCentre, 1, 0, 1.0f), 50 - 8 + 16);
  EXPECT_EQ(At(42, 30), Grey(12 + 10));
  // Translucent cells blend with what is there.
  DrawNumber(s, 0, 35, 7, 0, kAlignLeft, 0, 0, 0.0f);
  EXPECT_EQ(At(0, 35), 0);
}
