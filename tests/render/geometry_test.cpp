/*
 * Tests the integer and angle helpers of the renderer's geometry module: half-open rectangle hit
 * tests, headings to a target point, fixed-length steps toward a target, percentage increases
 * rounded on the tenths digit, and random picks between two bounds. HeadingTo is measured from
 * straight down (positive y) and turns toward positive x, so right is pi/2, up is pi and left is
 * 3pi/2.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "render/geometry.h"
#include "tests/support/headless.h"

TEST(Geometry, PointInRectExcludesRightAndBottom) {
  // Covers x 10..14 and y 20..23, so the far edges x = 15 and y = 24 fall outside.
  const Rect r{10, 20, 5, 4};
  EXPECT_EQ(PointInRect(10, 20, r), 1);
  EXPECT_EQ(PointInRect(14, 23, r), 1);
  EXPECT_EQ(PointInRect(15, 23, r), 0);
  EXPECT_EQ(PointInRect(14, 24, r), 0);
  EXPECT_EQ(PointInRect(9, 20, r), 0);
}

TEST(Geometry, HeadingToCompassPoints) {
  constexpr float kPi = std::numbers::pi_v<float>;
  EXPECT_NEAR(HeadingTo(5, 5, 5, 50), 0.0f, 1e-6);
  EXPECT_NEAR(HeadingTo(5, 5, 50, 5), kPi / 2, 1e-6);
  EXPECT_NEAR(HeadingTo(5, 50, 5, 5), kPi, 1e-6);
  EXPECT_NEAR(HeadingTo(50, 5, 5, 5), 3 * kPi / 2, 1e-5);
  // Up and to the left of the origin lies halfway between up (pi) and left (3pi/2).
  EXPECT_NEAR(HeadingTo(0, 0, -10, -10), 5 * kPi / 4, 1e-5);
  // A target equal to the start has no direction and must give exactly 0.
  EXPECT_EQ(HeadingTo(3, 3, 3, 3), 0.0f);
}

TEST(Geometry, StepTowardAlongTheLongerAxis) {
  struct Case {
    int x, y, d;
    Point want;
  } cases[] = {
      {110, 105, 4, {104, 102}},  // mostly right: y moves 5 * 4 / 10
      {90, 103, 4, {96, 101}},    // mostly left: 3 * -4 / -10 truncates to 1
      {107, 107, 2, {102, 102}},  // a tie goes vertical
      {101, 80, 5, {100, 95}},    // up: 1 * -5 / -20 truncates to 0
      {100, 100, 9, {100, 100}},  // no direction
  };
  for (const Case& c : cases) {
    // The longer axis moves the full d and the other moves by integer division of its offset: from
    // (100,100) toward (110,105) with d = 4, x gains 4 and y gains 5 * 4 / 10 = 2.
    Point p = StepToward({100, 100}, c.x, c.y, c.d);
    EXPECT_EQ(p.x, c.want.x) << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.want.y) << c.x << "," << c.y;
  }
}

TEST(Geometry, AddPercentRoundsOnTheTenthsDigit) {
  struct Case {
    int a, p, want;
  } cases[] = {{100, 10, 110}, {13, 10, 14}, {14, 10, 15}, {15, 10, 17},
               {11, 4, 11},    {5, 90, 10},  {0, 50, 0},   {-13, 10, -14}};
  // The cases fit rounding half away from zero on the tenths digit: 13 + 1.3 = 14.3 gives 14, 15 +
  // 1.5 = 16.5 gives 17, 5 + 4.5 = 9.5 gives 10, and -13 gives -14.
  for (const Case& c : cases) EXPECT_EQ(AddPercent(c.a, c.p), c.want) << c.a << " " << c.p;
}

class BetweenTest : public HeadlessTest {};

TEST_F(BetweenTest, StaysWithinEitherOrder) {
  bool sawLow = false, sawHigh = false;
  // 400 draws from a range of five values make it all but certain that both ends turn up.
  for (int i = 0; i < 400; ++i) {
    // The bounds are given high first; the result must still lie in [3, 7] with both ends
    // reachable.
    int v = Between(7, 3);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 7);
    sawLow |= v == 3;
    sawHigh |= v == 7;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // Equal bounds leave only that value.
  EXPECT_EQ(Between(-4, -4), -4);
}
