/*
 * Checks the rectangle drawing forms two ways. First, each form is run on the per-pixel path and
 * on the vector path over the same random pictures and rectangles, and the two must leave
 * identical pixels. Second, focused tests pin blend weights, the opacity ends, the checkerboard
 * phase of the dither forms, clipping, the two outline forms and darkening through a sub-surface.
 * SetAreaPath is global state, so the fixture builds the darken tables once for the suite and puts
 * the vector path back after every test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "render/area.h"
#include "render/colour.h"
#include "render/colour_tables.h"

namespace {

// A small screen with a margin of sentinel pixels around the drawable part, so
// a write outside the rectangle shows.
struct Canvas {
  static constexpr int kW = 64, kH = 40;
  std::vector<Pixel> pixels = std::vector<Pixel>(kW * kH);
  // The last field, kW * 2, is the step between rows; DarkenSurfaceCoversItsOwnRectangle builds
  // its offset view over the same buffer with the same step.
  Surface surface{pixels.data(), 0, 0, kW, kH, kW * 2};
  explicit Canvas(uint32_t seed) {
    std::mt19937 rng(seed);
    // Random 15-bit values keep every pixel a valid colour, so any stray or missed write shows as
    // a difference. Two canvases made with one seed start out identical, which is what every
    // before-and-after comparison here relies on.
    for (Pixel& p : pixels) p = static_cast<Pixel>(rng() & 0x7FFF);
  }
  // Row-major lookup with kW pixels per row; used only to read expected values.
  Pixel at(int x, int y) const { return pixels[y * kW + x]; }
};

class AreaPaths : public ::testing::Test {
 protected:
  // RemapRect and DarkenSurface index DarkenTable, so the tables must exist before any test in the
  // suite runs.
  static void SetUpTestSuite() { BuildDarkenTables(); }
  // Without this, a test that ends on the per-pixel path would leave it selected for the tests
  // that follow.
  void TearDown() override { SetAreaPath(AreaPath::Vector); }
};

using Draw = std::function<void(const Surface&, int x, int y, int w, int h, std::mt19937&)>;

// Runs `draw` on the same random picture and rectangle with both paths.
void ExpectPathsAgree(const char* name, const Draw& draw) {
  // A fixed seed makes every failing round reproducible.
  std::mt19937 rng(1234);
  for (int round = 0; round < 300; ++round) {
    const uint32_t seed = rng();
    // The ranges keep each rectangle on the 64 by 40 canvas: at most 19 + 43 = 62 across and 11 +
    // 27 = 38 down. Widths and heights of zero test empty rectangles.
    const int x = static_cast<int>(rng() % 20), y = static_cast<int>(rng() % 12);
    const int w = static_cast<int>(rng() % 44), h = static_cast<int>(rng() % 28);
    Canvas perPixel(seed), vector(seed);
    // Each path gets its own generator seeded alike, so the colours and opacities drawn inside
    // `draw` match; a shared generator would hand the second path different arguments.
    std::mt19937 argsA(seed), argsB(seed);
    SetAreaPath(AreaPath::PerPixel);
    draw(perPixel.surface, x, y, w, h, argsA);
    SetAreaPath(AreaPath::Vector);
    draw(vector.surface, x, y, w, h, argsB);
    ASSERT_EQ(perPixel.pixels, vector.pixels) << name << " " << x << "," << y << " " << w << "x" << h;
  }
}

// rng() % 1001 spans 0 to 1000, so both ends, 0.0 and 1.0, can come up.
float Opacity(std::mt19937& rng) { return static_cast<float>(rng() % 1001) / 1000.0f; }

}  // namespace

TEST_F(AreaPaths, VectorEqualsPerPixelOnRandomRectangles) {
  // Only the position and size of this Surface are used, as a clip rectangle from 5,3 to 54,32.
  const Surface clip{nullptr, 5, 3, 50, 30, 0};
  ExpectPathsAgree("fill", [](const Surface& s, int x, int y, int w, int h, std::mt19937& r) {
    FillRect(s, x, y, w, h, static_cast<Pixel>(r() & 0x7FFF));
  });
  ExpectPathsAgree("blend", [](const Surface& s, int x, int y, int w, int h, std::mt19937& r) {
    BlendRect(s, x, y, w, h, r() % 256, r() % 256, r() % 256, Opacity(r));
  });
  ExpectPathsAgree("blend clipped", [&](const Surface& s, int x, int y, int w, int h,
                                        std::mt19937& r) {
    // The shift lets rectangles start up to 8 columns and 4 rows left of or above the clip, and
    // also off the surface.
    BlendRect(s, clip, x - 8, y - 4, w, h, r() % 256, r() % 256, r() % 256, Opacity(r));
  });
  ExpectPathsAgree("frame blend", [](const Surface& s, int x, int y, int w, int h,
                                     std::mt19937& r) {
    BlendFrameRect(s, x, y, w, h, r() % 256, r() % 256, r() % 256, Opacity(r));
  });
  ExpectPathsAgree("dither blend", [](const Surface& s, int x, int y, int w, int h,
                                      std::mt19937& r) {
    // Starting up to 5 rows above the surface tests that cut-off rows keep the checkerboard phase.
    DitherBlendRect(s, x, y - 5, w, h, r() % 256, r() % 256, r() % 256, Opacity(r));
  });
  ExpectPathsAgree("remap", [](const Surface& s, int x, int y, int w, int h, std::mt19937& r) {
    // r() % 7 picks one of darken tables 0 through 6.
    RemapRect(s, x, y, w, h, DarkenTable(static_cast<int>(r() % 7)));
  });
  ExpectPathsAgree("dither remap", [](const Surface& s, int x, int y, int w, int h,
                                      std::mt19937& r) {
    DitherRemapRect(s, x, y, w, h, DarkenTable(static_cast<int>(r() % 7)));
  });
}

TEST_F(AreaPaths, BlendMatchesBlendColourPerPixel) {
  for (AreaPath path : {AreaPath::PerPixel, AreaPath::Vector}) {
    SetAreaPath(path);
    Canvas before(7), c(7);
    BlendRect(c.surface, 3, 2, 40, 5, 200, 17, 99, 0.3f);
    // BlendColour's weight is the destination's share out of 256, so opacity 0.3 gives (1 - 0.3) ×
    // 256 ≈ 179.2, truncated to 179.
    const uint32_t w = static_cast<uint32_t>((1.0f - 0.3f) * 256.0f);
    for (int y = 2; y < 7; ++y)
      for (int x = 3; x < 43; ++x)
        ASSERT_EQ(c.at(x, y), BlendColour(before.at(x, y), 200, 17, 99, w)) << x << "," << y;
    // The three pixels just outside the rectangle (left of it, right of it and below it) must be
    // untouched; the rectangle spans x 3..42 and y 2..6.
    EXPECT_EQ(c.at(2, 2), before.at(2, 2));
    EXPECT_EQ(c.at(43, 6), before.at(43, 6));
    EXPECT_EQ(c.at(3, 7), before.at(3, 7));
  }
}

TEST_F(AreaPaths, BlendOpacityEnds) {
  Canvas before(3), c(3);
  BlendRect(c.surface, 0, 0, 64, 40, 240, 200, 48, 0.0f);
  EXPECT_EQ(c.pixels, before.pixels);
  // Opacity 1 replaces each pixel outright, and the low three bits of 247, 207 and 55 drop,
  // leaving 240, 200, 48, which packs to 31526.
  BlendRect(c.surface, 0, 0, 64, 40, 247, 207, 55, 1.0f);
  for (Pixel p : c.pixels) ASSERT_EQ(p, 31526);
}

TEST_F(AreaPaths, DitherCheckerboardStartsAtTheRectangle) {
  Canvas before(5), c(5);
  // Opacity 1 in white on a 1-wide column: only the rectangle's even rows turn white, so the
  // pattern starts drawing on the rectangle's first pixel.
  DitherBlendRect(c.surface, 10, 0, 1, 9, 255, 255, 255, 1.0f);
  for (int y = 0; y < 9; ++y) EXPECT_EQ(c.at(10, y) == 0x7FFF, y % 2 == 0) << y;
  // Rows cut off above the surface keep the pattern of the whole rectangle.
  Canvas d(5);
  // The rectangle covers rows -3..1, so surface rows 0 and 1 are its rows 3 and 4. Drawn pixels
  // are those whose column plus row within the rectangle is even, as in the column above.
  DitherRemapRect(d.surface, 20, -3, 4, 5, DarkenTable(0));
  for (int x = 20; x < 24; ++x) {
    EXPECT_EQ(d.at(x, 0) != before.at(x, 0), x % 2 == 1) << x;  // rectangle row 3
    EXPECT_EQ(d.at(x, 1) != before.at(x, 1), x % 2 == 0) << x;
  }
  // Row 2 lies below the rectangle.
  EXPECT_EQ(d.at(20, 2), before.at(20, 2));
}

TEST_F(AreaPaths, ClippedFormsDrawOnlyTheVisiblePart) {
  const Surface clip{nullptr, 10, 10, 20, 10, 0};
  Canvas before(9), c(9);
  // The fill covers 5..14 by 5..14, and the clip starts at 10,10, so only 10..14 by 10..14 may
  // change.
  FillRect(c.surface, clip, 5, 5, 10, 10, 1);
  for (int y = 0; y < Canvas::kH; ++y)
    for (int x = 0; x < Canvas::kW; ++x) {
      const bool inside = x >= 10 && x < 15 && y >= 10 && y < 15;
      ASSERT_EQ(c.at(x, y), inside ? 1 : before.at(x, y)) << x << "," << y;
    }
  Canvas untouched(9);
  // Columns 0..9 lie wholly left of the clip, which starts at x 10.
  RemapRect(untouched.surface, clip, 0, 0, 10, 40, DarkenTable(0));
  EXPECT_EQ(untouched.pixels, before.pixels);
}

TEST_F(AreaPaths, OutlinesAtTheClipEdge) {
  const Surface clip{nullptr, 10, 10, 20, 10, 0};
  // A rectangle cut by the clip's left edge: DrawFrameRect borders the clip
  // edge, DrawFrameRectVisible draws only the rectangle's own sides.
  Canvas framed(0), visible(0);
  // Zeroed canvases make every outline pixel, value 9, stand out.
  std::fill(framed.pixels.begin(), framed.pixels.end(), 0);
  std::fill(visible.pixels.begin(), visible.pixels.end(), 0);
  // The rectangle spans x 5..14 and y 12..15, and the clip's left edge at x 10 cuts it.
  DrawFrameRect(framed.surface, clip, 5, 12, 10, 4, 9);
  DrawFrameRectVisible(visible.surface, clip, 5, 12, 10, 4, 9);
  EXPECT_EQ(framed.at(10, 13), 9);
  EXPECT_EQ(visible.at(10, 13), 0);
  for (auto* c : {&framed, &visible}) {
    EXPECT_EQ(c->at(10, 12), 9);
    EXPECT_EQ(c->at(14, 13), 9);
    EXPECT_EQ(c->at(12, 15), 9);
    EXPECT_EQ(c->at(12, 13), 0);
    EXPECT_EQ(c->at(9, 12), 0);
  }
  // Wholly inside the clip both draw the same outline.
  Canvas a(0), b(0);
  // 12..17 by 11..15 lies inside the clip's 10..29 by 10..19.
  DrawFrameRect(a.surface, clip, 12, 11, 6, 5, 3);
  DrawFrameRectVisible(b.surface, clip, 12, 11, 6, 5, 3);
  EXPECT_EQ(a.pixels, b.pixels);
}

TEST_F(AreaPaths, FrameBlendTouchesEachOutlinePixelOnce) {
  Canvas before(11), c(11);
  // A 1 by 1 frame's single pixel must be blended once at weight 128 (opacity 0.5). Sides sharing
  // a corner would blend it twice.
  BlendFrameRect(c.surface, 4, 4, 1, 1, 0, 0, 0, 0.5f);
  EXPECT_EQ(c.at(4, 4), BlendColour(before.at(4, 4), 0, 0, 0, 128));
  // A 3 by 3 frame: its corners are blended once and its centre pixel is left alone.
  BlendFrameRect(c.surface, 10, 4, 3, 3, 0, 0, 0, 0.5f);
  EXPECT_EQ(c.at(10, 4), BlendColour(before.at(10, 4), 0, 0, 0, 128));
  EXPECT_EQ(c.at(12, 6), BlendColour(before.at(12, 6), 0, 0, 0, 128));
  EXPECT_EQ(c.at(11, 5), before.at(11, 5));
}

TEST_F(AreaPaths, DarkenSurfaceCoversItsOwnRectangle) {
  Canvas before(13), c(13);
  // This view shares the canvas buffer but starts at 8,6 with size 20 by 10, so it covers 8..27
  // and 6..15.
  const Surface view{c.pixels.data(), 8, 6, 20, 10, Canvas::kW * 2};
  DarkenSurface(view, 3);
  EXPECT_EQ(c.at(8, 6), DarkenTable(3)[before.at(8, 6)]);
  EXPECT_EQ(c.at(27, 15), DarkenTable(3)[before.at(27, 15)]);
  // These are the first pixels past the view's right edge and past its bottom edge.
  EXPECT_EQ(c.at(28, 15), before.at(28, 15));
  EXPECT_EQ(c.at(8, 16), before.at(8, 16));
}
