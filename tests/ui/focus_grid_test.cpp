#include <gtest/gtest.h>

#include "shell/input.h"
#include "ui/focus_grid.h"

namespace {

// A grid over hot spots laid out at 100 x 60 pixel steps.
class FocusGridTest : public ::testing::Test {
 protected:
  void Build(int cols, int rows) {
    ASSERT_EQ(ResetFocus(grid, cols, rows), 0);
    grid.flags = kFocusSilent;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        spots[r * cols + c] = {kHotSpotNormal, 100 * c, 60 * r, 80, 40, nullptr, 0};
        grid.cells[r * cols + c] = &spots[r * cols + c];
      }
  }
  void Disable(int i) { spots[i].state = kHotSpotDisabled; }
  void Arrow(uint32_t bits) {
    InputRepeat = bits;
    StepFocus(grid);
    InputRepeat = 0;
  }
  FocusGrid grid;
  HotSpot spots[16];
};

TEST_F(FocusGridTest, PlacingStartsOneRowBelowTheFirstCell) {
  Build(1, 4);
  PlaceFocus(grid);
  EXPECT_EQ(grid.index, 1);
  EXPECT_EQ(grid.lastMove, kFocusDown);
  Build(4, 1);
  PlaceFocus(grid);
  EXPECT_EQ(grid.index, 0);  // one row: the step down wraps back to cell 0
}

TEST_F(FocusGridTest, PlacingSkipsEmptyAndDisabledCells) {
  Build(1, 4);
  Disable(1);
  grid.cells[2] = nullptr;
  PlaceFocus(grid);
  EXPECT_EQ(grid.index, 3);
}

TEST_F(FocusGridTest, AnyArrowPlacesAMissingFocus) {
  Build(2, 2);
  Arrow(kInputLeft);
  EXPECT_EQ(grid.index, 2);
  Arrow(0);
  EXPECT_EQ(grid.lastMove, kFocusNone);
  EXPECT_EQ(grid.frames, 0);
}

TEST_F(FocusGridTest, VerticalMovesWrapAndPickTheNearestEnabledCell) {
  // 3 x 3; the centre column of the bottom row disabled.
  Build(3, 3);
  Disable(7);
  grid.index = 4;  // centre
  Arrow(kInputDown);
  EXPECT_EQ(grid.index, 6);  // cells 6 and 8 tie on distance: the first found
  Arrow(kInputDown);
  EXPECT_EQ(grid.index, 0);  // wrapped to the top row, straight above
  Arrow(kInputUp);
  EXPECT_EQ(grid.index, 6);
  EXPECT_EQ(grid.lastMove, kFocusUp);
  // A row with nothing enabled is passed over.
  Disable(3), Disable(4), Disable(5);
  Arrow(kInputUp);
  EXPECT_EQ(grid.index, 0);
}

TEST_F(FocusGridTest, SidewaysMovesStayInTheRowAndSkipDisabledCells) {
  Build(4, 2);
  Disable(1);
  grid.index = 0;
  Arrow(kInputRight);
  EXPECT_EQ(grid.index, 2);
  Arrow(kInputRight);
  Arrow(kInputRight);
  EXPECT_EQ(grid.index, 0);  // wrapped inside the row
  Arrow(kInputLeft);
  EXPECT_EQ(grid.index, 3);
  Build(1, 3);
  grid.index = 1;
  Arrow(kInputRight);
  EXPECT_EQ(grid.index, 1);  // one column: no sideways moves
}

TEST_F(FocusGridTest, UpIsTestedBeforeOtherArrows) {
  Build(2, 3);
  grid.index = 2;
  Arrow(kInputUp | kInputDown | kInputRight);
  EXPECT_EQ(grid.index, 0);
}

}  // namespace
