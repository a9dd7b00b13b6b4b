/*
 * Tests the panel, shadow, caption, cursor and click-flash drawing routines by filling the frame
 * with one colour, snapshotting it, drawing, and comparing. The fixture's Changed gives the
 * bounding box of pixels that differ from the snapshot, so tests check where drawing landed
 * without depending on exact shapes or font widths. Each refill restores the same colour, so one
 * snapshot can be reused after several draws. The last test checks a full composed screen against
 * a stored PNG image.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/colour_tables.h"
#include "shell/mouse_cursor.h"
#include "tests/ui/ui_fixture.h"
#include "ui/panels.h"

namespace {

class PanelTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A single known colour makes every drawn pixel show up as a change and gives fixed
    // DarkenTable inputs for the expected values.
    Fill(0x4210);
  }
  void Fill(Pixel p) { std::fill_n(FrameSurface.pixels, kScreenWidth * kScreenHeight, p); }
  std::vector<Pixel> Pixels() const { return {FrameSurface.pixels, FrameSurface.pixels + kScreenWidth * kScreenHeight}; }
  // The bounding box of pixels that differ from `before`: x0, y0, x1, y1 (inclusive).
  std::vector<int> Changed(const std::vector<Pixel>& before) const {
    // The box starts inverted, so when nothing changed it stays {width, height, -1, -1}; a right
    // edge of -1 therefore means nothing was drawn.
    std::vector<int> box{kScreenWidth, kScreenHeight, -1, -1};
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (FrameSurface.pixels[y * kScreenWidth + x] != before[y * kScreenWidth + x]) {
          box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
          box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
        }
    return box;
  }
};

TEST_F(PanelTest, ACaptionNearTheRightEdgeIsKeptOnTheScreen) {
  const std::vector<Pixel> before = Pixels();
  // "MMMMMMMMMMMMMMMMMMMM" is not 100 px in every font; measure the strip instead.
  DrawCaption(950, 100, "Caption");
  const std::vector<int> box = Changed(before);
  // The caption asked for at x 950 is moved left so its strip ends on the last column, 959, and
  // spans rows 100 to 120.
  EXPECT_EQ(box[2], 959);
  EXPECT_EQ(box[1], 100);
  EXPECT_EQ(box[3], 120);
  EXPECT_EQ(FrameSurface.pixels[100 * kScreenWidth + 959], DarkenTable(2)[0x4210]);

  Fill(0x4210);
  DrawCaption(5, 300, "Caption");
  // Near the left edge the caption is kept on screen too, starting at column 0.
  EXPECT_EQ(Changed(before)[0], 0);
}

TEST_F(PanelTest, PanelsAndShadowsOffTheScreenDrawNothing) {
  const std::vector<Pixel> before = Pixels();
  // Each origin lies just outside one screen edge; such a panel draws nothing at all.
  for (auto [x, y] : {std::pair{-1, 10}, {960, 10}, {10, -1}, {10, 540}}) {
    DrawFramedPanel(FrameSurface, x, y, 100, 50, 0x2C9F, 0x0001, true);
    EXPECT_EQ(Pixels(), before) << x << ", " << y;
  }
  // A shadow that would pass the right or bottom edge is skipped rather than clipped.
  DrawDropShadow(FrameSurface, 900, 10, 58, 40, 4);  // 900 + 58 + 3 > 960
  DrawDropShadow(FrameSurface, 10, 500, 50, 38, 4);
  EXPECT_EQ(Pixels(), before);
  DrawDropShadow(FrameSurface, 900, 10, 57, 40, 4);  // ends exactly at the edge
  // The shadow is offset by 4 (904, 14) and ends at the last column, 959, and at row 53.
  EXPECT_EQ(Changed(before), (std::vector<int>{904, 14, 959, 53}));
}

TEST_F(PanelTest, AClippedPanelEndsAtTheScreenEdge) {
  const std::vector<Pixel> before = Pixels();
  DrawFramedPanel(FrameSurface, 900, 500, 200, 100, 0x2C9F, 0x0001, true);
  const std::vector<int> box = Changed(before);
  EXPECT_EQ(box[0], 898);  // the corner pieces start 2 px out
  EXPECT_EQ(box[2], 959);
  EXPECT_EQ(box[3], 539);
}

TEST_F(PanelTest, DarkenOutsideLeavesTheRectangleAlone) {
  DarkenOutside(FrameSurface, {100, 50, 200, 80}, 4);
  const Pixel dark = DarkenTable(4)[0x4210];
  for (auto [x, y, expected] : {std::tuple{99, 60, dark}, {100, 49, dark}, {100, 50, Pixel{0x4210}},
                                {299, 129, Pixel{0x4210}}, {300, 60, dark}, {150, 130, dark}, {959, 539, dark}})
    EXPECT_EQ(FrameSurface.pixels[y * kScreenWidth + x], expected) << x << ", " << y;
}

TEST_F(PanelTest, TheCursorFollowsItsShapeAndCtrlLightsIt) {
  // Cleared so the cursor is not hidden until the last check sets the flag.
  ScreenFlags = 0;
  SetMouse(400, 300);
  const std::vector<Pixel> before = Pixels();
  CursorShape = kCursorContinue;
  DrawMouseCursor();
  const std::vector<int> pointer = Changed(before);
  EXPECT_GE(pointer[0], 400 - 33);
  EXPECT_GE(pointer[1], 300 - 25);

  Fill(0x4210);
  CursorShape = kCursorArrow;
  DrawMouseCursor();
  const std::vector<Pixel> plain = Pixels();
  const std::vector<int> arrow = Changed(before);
  EXPECT_GE(arrow[0], 400 - 102);
  EXPECT_LE(arrow[0], 400);
  Fill(0x4210);
  InputHeld = kInputCtrl;
  DrawMouseCursor();
  EXPECT_NE(Pixels(), plain);
  // Holding Ctrl changes the colours but not the area the cursor covers.
  EXPECT_EQ(Changed(before), arrow);  // the same cell, added instead of copied

  Fill(0x4210);
  ScreenFlags = kScreenCursorHidden;
  DrawMouseCursor();
  EXPECT_EQ(Pixels(), before);
}

TEST_F(PanelTest, ClickFlashesFadeOverFiveFrames) {
  // Each DrawClickFlashes call counts the flash down, so by the sixth frame it draws nothing.
  ClickFlashes[0] = {200, 200, 5, 0};
  std::vector<std::vector<int>> boxes;
  for (int i = 0; i < 6; ++i) {
    Fill(0x4210);
    const std::vector<Pixel> before = Pixels();
    DrawClickFlashes();
    boxes.push_back(Changed(before));
  }
  EXPECT_EQ(ClickFlashes[0].timer, 0);
  EXPECT_GE(boxes[0][0], 200);
  EXPECT_EQ(boxes[5][2], -1);  // gone after five frames
}

TEST_F(PanelTest, WidgetsLookRight) {
  PaintBackground(FrameSurface);
  DrawFramedPanel(FrameSurface, 20, 20, 300, 120, 0x2C9F, 0x0001, true);
  DrawTiledPanel(FrameSurface, 340, 20, 300, 200);
  LoadLanguage(0);
  DrawBanner(FrameSurface, GetText(GameText, 315));
  DrawCaption(180, 160, GetText(GameText, 301));
  DrawFittedTextPanel(FrameSurface, -250, 160, GetText(GameText, 305), 1, 0x7B26);
  EXPECT_TRUE(MatchesGolden(FrameSurface.pixels, kScreenWidth, {0, 0, 960, 540},
                            std::string(DH_SOURCE_DIR) + "/tests/ui/golden/panels.png",
                            std::string(DH_BIN_DIR) + "/../golden-out"));
}

}  // namespace
