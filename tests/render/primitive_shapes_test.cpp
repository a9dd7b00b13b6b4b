// Ellipses, the unit shadow, the hot-spot glow and gauge bars.
#include <gtest/gtest.h>

#include "render/colour.h"
#include "render/colour_tables.h"
#include "render/primitives.h"
#include "render/renderer.h"
#include "tests/render/image_fixtures.h"

using namespace fixture;

namespace {
class ShapeTest : public ::testing::Test {
 protected:
  // The ellipse code reads the angle tables, so each test builds them first.
  void SetUp() override { BuildAngleTables(); }
};

int Count(const Canvas& c, Pixel v) { return static_cast<int>(std::count(c.pixels.begin(), c.pixels.end(), v)); }
}  // namespace

TEST_F(ShapeTest, EllipseWithZeroRadiiPlotsTheFourPixelsAroundTheCentre) {
  Canvas canvas(6, 6, 0);
  // Arguments: target, clip, centre, radii, colour and opacity.
  DrawEllipse(canvas.surface, canvas.surface, 3, 3, 0, 0, 99, 1.0f);
  // The pixels drawn are columns cx - 1 and cx and rows cy - 1 and cy, the same mirroring the
  // outline test checks.
  EXPECT_EQ(Count(canvas, 99), 4);
  for (auto [x, y] : {std::pair{2, 2}, {2, 3}, {3, 2}, {3, 3}}) EXPECT_EQ(canvas.at(x, y), 99);
}

TEST_F(ShapeTest, EllipseOutlineIsSymmetricAndReachesItsRadii) {
  // Small (table, step 3), medium (step 1) and large (direct sine) radii.
  for (auto [rx, ry] : {std::pair{10, 6}, {60, 40}, {130, 101}}) {
    Canvas canvas(300, 220, 0);
    const int cx = 150, cy = 110;
    DrawEllipse(canvas.surface, canvas.surface, cx, cy, rx, ry, 7, 1.0f);
    for (int y = 0; y < 220; ++y)
      for (int x = 0; x < 300; ++x) {
        // (cx + t, cy + v) mirrors to (cx - t - 1, cy - v - 1).
        ASSERT_EQ(canvas.at(x, y), canvas.at(2 * cx - 1 - x, y)) << rx << ": " << x << "," << y;
        ASSERT_EQ(canvas.at(x, y), canvas.at(x, 2 * cy - 1 - y)) << rx << ": " << x << "," << y;
      }
    EXPECT_EQ(canvas.at(cx + rx - 1, cy), 7) << rx;  // cos(0.01) * rx truncates to rx - 1
    EXPECT_EQ(canvas.at(cx - rx, cy), 7) << rx;
    EXPECT_EQ(canvas.at(cx + rx, cy), 0) << rx;
    // The bottom point may land on either of the two middle columns; since pixels hold only 0 or
    // 7, the OR is 7 when either one is set.
    EXPECT_EQ(canvas.at(cx, cy + ry - 1) | canvas.at(cx + 1, cy + ry - 1), 7) << rx;
  }
}

TEST_F(ShapeTest, EllipseBlendsAndStaysInsideItsClip) {
  Canvas canvas(40, 40, 0x7FFF);
  DrawEllipse(canvas.surface, Clip(20, 0, 20, 40), 20, 20, 10, 10, 0, 0.25f);
  // The last argument of BlendColour is (1 - opacity) * 256, so opacity 0.25 gives 192.
  const Pixel blended = BlendColour(0x7FFF, 0, 0, 0, 192);
  int plotted = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      if (canvas.at(x, y) == 0x7FFF) continue;
      EXPECT_GE(x, 20);
      EXPECT_EQ(canvas.at(x, y), blended);
      ++plotted;
    }
  EXPECT_GT(plotted, 10);
  Canvas untouched(8, 8, 1);
  // Centred at x = -20 with radius 5, the whole ellipse lies left of the canvas.
  DrawEllipse(untouched.surface, untouched.surface, -20, 4, 5, 5, 0, 1.0f);
  EXPECT_EQ(Count(untouched, 1), 64);
}

TEST_F(ShapeTest, ShadowDarkensAnEllipseClippedToTheMapView) {
  std::vector<Pixel> halve(32768);
  // Shifting right moves each channel's low bit into the top bit of the channel below; the mask
  // 0x3DEF clears bits 4, 9 and 14, so each 5-bit channel is simply halved.
  for (int p = 0; p < 32768; ++p) halve[p] = static_cast<Pixel>(p >> 1 & 0x3DEF);
  Canvas canvas(40, 30, 0x7FFF);
  const Surface savedView = MapView;
  // DrawShadowEllipse takes no clip and uses the MapView global instead, so it is replaced for
  // this call and restored afterwards.
  MapView = Clip(10, 10, 30, 20);
  ShadowTable = halve.data();
  DrawShadowEllipse(canvas.surface, 12, 15);
  ShadowTable = nullptr;
  MapView = savedView;
  const Pixel dark = halve[0x7FFF];
  EXPECT_EQ(canvas.at(12, 15), dark);
  EXPECT_EQ(canvas.at(11, 14), dark);
  EXPECT_EQ(canvas.at(20, 15), dark);   // cx + l with l = 8
  EXPECT_EQ(canvas.at(21, 15), 0x7FFF);
  // The shadow reaches 5 rows below the centre and 8 columns to the right.
  EXPECT_EQ(canvas.at(12, 20), dark);   // cy + 5
  EXPECT_EQ(canvas.at(12, 21), 0x7FFF);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(canvas.at(x, y), 0x7FFF);  // left of the view
}

TEST_F(ShapeTest, ButtonGlowPulsesWhenHoveredAndSkipsIdleStates) {
  const Rect box{2, 2, 6, 5};
  // States 1 and 2 draw nothing at all.
  for (int state : {1, 2}) {
    Canvas canvas(10, 10, 0);
    DrawButtonGlow(canvas.surface, box, state, 6);
    EXPECT_EQ(Count(canvas, 0), 100);
  }
  // The cases fit an opacity of ticks / 32 up to 16 ticks and (32 - ticks) / 32 after that: 6
  // gives 0.1875 and 20 gives 0.375.
  const std::pair<uint32_t, float> hovered[] = {{0, 0.0f}, {6, 0.1875f}, {16, 0.5f}, {20, 0.375f}};
  for (auto [ticks, opacity] : hovered) {
    Canvas canvas(10, 10, 0);
    DrawButtonGlow(canvas.surface, box, 3, ticks);
    EXPECT_EQ(canvas.at(4, 4), BlendColour(0, 250, 240, 120, static_cast<uint32_t>((1 - opacity) * 256)))
        << ticks;
    // The box spans x 2..7 and y 2..6; its corners get the solid outline colour, and column 8
    // stays untouched.
    EXPECT_EQ(canvas.at(2, 2), 0x7FCF);
    EXPECT_EQ(canvas.at(7, 6), 0x7FCF);
    EXPECT_EQ(canvas.at(8, 6), 0);
  }
  Canvas pressed(10, 10, 0);
  DrawButtonGlow(pressed.surface, box, 4, 0);
  // State 4 blends at a fixed weight of 128, half opacity, whatever the tick count.
  EXPECT_EQ(pressed.at(4, 4), BlendColour(0, 250, 240, 120, 128));
}

TEST_F(ShapeTest, GaugeFillsInProportionAndClampsOutOfRangeValues) {
  struct Case {
    int value, maximum, filled;
  };
  for (const Case& c : {Case{3, 10, 3}, Case{0, 10, 0}, Case{10, 10, 10}, Case{25, 10, 10}, Case{-4, 10, 0}}) {
    Canvas canvas(14, 5, 0);
    // Arguments: target, clip, rectangle, value, maximum, then the filled, empty and border
    // colours; row 2 lies inside the bar.
    DrawGauge(canvas.surface, canvas.surface, Rect{2, 1, 10, 3}, c.value, c.maximum, 1, 2, 3);
    for (int x = 2; x < 12; ++x) EXPECT_EQ(canvas.at(x, 2), x - 2 < c.filled ? 1 : 2) << c.value << " @" << x;
    // The border sits one pixel outside the 10 x 3 rectangle, at x 1 and 12 and at y 0 and 4.
    EXPECT_EQ(canvas.at(1, 0), 3);
    EXPECT_EQ(canvas.at(12, 4), 3);
    EXPECT_EQ(canvas.at(0, 2), 0);
  }
  Canvas none(14, 5, 0);
  // A maximum of 0 draws nothing, and so do negative colours.
  DrawGauge(none.surface, none.surface, Rect{2, 1, 10, 3}, 5, 0, 1, 2, 3);
  DrawGauge(none.surface, none.surface, Rect{2, 1, 10, 3}, 5, 10, -1, -1, -1);
  // All 14 * 5 = 70 pixels must still be 0.
  EXPECT_EQ(Count(none, 0), 70);
}
