/*
 * Checks the 15-bit colour helpers and the tables built from them. A Pixel holds 5 bits per
 * channel with red at bit 10, and red8, green8 and blue8 give each channel as an 8-bit value.
 * BlendColour's weight is the destination's share out of 256.
 */
#include <gtest/gtest.h>

#include "render/colour.h"
#include "render/colour_tables.h"

namespace {
constexpr Pixel kWhite = 0x7FFF;
// (30 << 10) | (25 << 5) | 6, each channel being its 8-bit value divided by 8.
constexpr Pixel kAmber = 31526;  // 240, 200, 48
constexpr Pixel kOlive = 15777;  // 120, 104, 8
}  // namespace

TEST(Colour, ChannelsAndPackRoundTrip) {
  EXPECT_EQ(red8(kAmber), 240u);
  EXPECT_EQ(green8(kAmber), 200u);
  EXPECT_EQ(blue8(kAmber), 48u);
  EXPECT_EQ(pack(240, 200, 48), kAmber);
  EXPECT_EQ(pack(247, 207, 55), kAmber);  // low bits truncate
}

TEST(Colour, BlendColourEndsAndMiddle) {
  for (int p = 0; p < 32768; ++p)
    ASSERT_EQ(BlendColour(static_cast<Pixel>(p), 17, 99, 250, 256), p) << p;
  EXPECT_EQ(BlendColour(0, 240, 200, 48, 0), kAmber);
  EXPECT_EQ(BlendColour(0, 255, 255, 255, 0), kWhite);
  // Half of white's 248 is 124, which packs to 120.
  EXPECT_EQ(BlendColour(kWhite, 0, 0, 0, 128), pack(120, 120, 120));
  // Red tint over black: each channel's own truncation, not a plain 8-bit mix.
  EXPECT_EQ(BlendColour(0, 246, 32, 18, 102), (18 << 10) | (2 << 5) | 1);
}

TEST(Colour, LerpColourWeightsInSinglePrecision) {
  EXPECT_EQ(LerpColour(kAmber, kOlive, 1.0f), kAmber);
  EXPECT_EQ(LerpColour(kAmber, kOlive, 0.0f), kOlive);
  // Red: 0.25 × 240 + 0.75 × 120 = 150, which becomes 18 in 5 bits. Green: 0.25 × 200 + 0.75 × 104
  // = 128, which becomes 16.
  EXPECT_EQ(LerpColour(kAmber, kOlive, 0.25f), (18 << 10) | (16 << 5) | 2);
}

TEST(Colour, ScaleColourDividesAndSaturates) {
  // Amber halved is 120, 100 and 24, giving 15, 12 and 3. Doubled, red and green saturate to 31
  // and blue 96 gives 12. A zero divisor drives its channel to 255.
  EXPECT_EQ(ScaleColour(kAmber, 1, 1, 1, 2, 2, 2), (15 << 10) | (12 << 5) | 3);
  EXPECT_EQ(ScaleColour(kAmber, 2, 2, 2, 1, 1, 1), (31 << 10) | (31 << 5) | 12);
  EXPECT_EQ(ScaleColour(kAmber, 1, 1, 1, 0, 1, 1), pack(255, 200, 48));
}

TEST(Colour, TintPaletteFollowsBrightnessAndKeepsBlack) {
  Pixel palette[256] = {};
  palette[1] = kWhite;
  TintPalette(palette, kOlive, 0.8f);
  EXPECT_EQ(palette[0], 0);
  // 0.8 must count as 80 (79 would give green 17): white takes 78% of the tint.
  EXPECT_EQ(palette[1], (18 << 10) | (16 << 5) | 7);
  Pixel again[256] = {};
  again[0] = kWhite;
  TintPalette(again, kOlive, 0.7f);
  EXPECT_EQ(again[0], (20 << 10) | (18 << 5) | 10);
}

TEST(ColourTables, DarkenAndTintEntries) {
  BuildDarkenTables();
  BuildTintTables();
  EXPECT_EQ(DarkenTable(0)[kWhite], pack(24, 24, 24));
  EXPECT_EQ(DarkenTable(3)[kWhite], pack(120, 120, 120));
  EXPECT_EQ(DarkenTable(6)[kAmber], BlendColour(kAmber, 0, 0, 0, 224));
  // Each darken table has 32768 entries, one per 15-bit colour, and they lie back to back.
  EXPECT_EQ(DarkenTable(2) + 32768, DarkenTable(3));  // stored contiguously
  EXPECT_EQ(RedTintTable[0], (18 << 10) | (2 << 5) | 1);
  EXPECT_EQ(BlueTintTable[kAmber], BlendColour(kAmber, 32, 48, 255, 102));
}
