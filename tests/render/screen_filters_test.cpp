#include <gtest/gtest.h>

#include <vector>

#include "render/screen_filters.h"

namespace {

Surface Over(std::vector<Pixel>& pixels, int w, int h) { return {pixels.data(), 0, 0, w, h, w * 2}; }

TEST(ScreenFilters, GreyscaleAveragesTheChannels) {
  std::vector<Pixel> pixels{0x7C00, 0x7FFF, 0x0000, 0x03E0 | 0x001F};
  GreyscaleSurface(Over(pixels, 4, 1));
  EXPECT_EQ(pixels, (std::vector<Pixel>{0x294A, 0x7FFF, 0x0000, 20 * 0x0421}));
}

TEST(ScreenFilters, SofteningLeavesOneColourAloneAndSpreadsAnEdge) {
  std::vector<Pixel> flat(8 * 6, 0x2D6B);
  SoftenRect(Over(flat, 8, 6), -3, -3, 20, 20);  // clipped to the surface
  EXPECT_EQ(flat, std::vector<Pixel>(8 * 6, 0x2D6B));

  // White right half: the forward pass pulls the left neighbours of the edge up.
  std::vector<Pixel> edge(8 * 4, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) edge[y * 8 + x] = 0x7FFF;
  SoftenRect(Over(edge, 8, 4), 0, 0, 8, 4);
  EXPECT_EQ(edge[1 * 8 + 0], 0);
  EXPECT_GT(edge[1 * 8 + 3] & 0x1F, 0);
  EXPECT_LT(edge[1 * 8 + 3] & 0x1F, 31);
}

}  // namespace
