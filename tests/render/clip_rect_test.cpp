/*
 * ClipRect with mode 0 cuts a rectangle to the clip and returns how many source pixels its
 * top-left overhang skips: rows cut times the original width, plus columns cut. With mode 1 it
 * first moves the rectangle inside the clip, then shrinks whatever still overhangs.
 */
#include <gtest/gtest.h>

#include "render/surface.h"

TEST(ClipRect, OutsideLeftCollapsesIntoClip) {
  Rect clip{188, 66, 576, 400};
  Rect r{10, 500, 20, 20};
  EXPECT_EQ(ClipRect(clip, r, 0), 0);
  EXPECT_EQ(r.x, 188);
  // A rectangle wholly outside the clip ends up with zero size at the clip's left edge (188) and
  // its last row (66 + 400 - 1 = 465).
  EXPECT_EQ(r.y, 465);
  EXPECT_EQ(r.width, 0);
  EXPECT_EQ(r.height, 0);
}

TEST(ClipRect, OverhangGivesSourceOffset) {
  Rect clip{10, 20, 100, 100};
  Rect r{7, 15, 30, 40};
  // The overhang is 5 rows of the 30-wide rectangle plus 3 columns.
  EXPECT_EQ(ClipRect(clip, r, 0), 5 * 30 + 3);
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 20);
  EXPECT_EQ(r.width, 27);
  EXPECT_EQ(r.height, 35);
  Rect big{-50, -50, 300, 300};
  EXPECT_EQ(ClipRect(clip, big, 0), 70 * 300 + 60);
  EXPECT_EQ(big.width, 100);
  EXPECT_EQ(big.height, 100);
}

TEST(ClipRect, FitInsideMovesThenShrinks) {
  Rect clip{0, 0, 960, 540};
  Rect r{900, 500, 100, 80};
  EXPECT_EQ(ClipRect(clip, r, 1), 0);
  EXPECT_EQ(r.x, 860);
  EXPECT_EQ(r.y, 460);
  Rect huge{-5, 10, 2000, 600};
  ClipRect(clip, huge, 1);
  EXPECT_EQ(huge.x, 0);
  EXPECT_EQ(huge.y, 0);
  EXPECT_EQ(huge.width, 960);
  EXPECT_EQ(huge.height, 540);
}
