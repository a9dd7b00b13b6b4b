#include <gtest/gtest.h>

#include <vector>

#include "dungeon/terrain_draw.h"
#include "tests/dungeon/dungeon_fixture.h"

namespace {

// Palette p, half h, entry i holds the colour p * 1024 + h * 512 + i: every
// drawn pixel names where it came from.
PictureVH CodedPalettes() {
  PictureVH picture;
  MakeBlankPicture(picture, kTerrainPaletteWidth, 2 * kTerrainPaletteCount);
  for (int row = 0; row < 2 * kTerrainPaletteCount; ++row)
    for (int i = 0; i < kTerrainPaletteWidth; ++i)
      picture.pixels[row * kTerrainPaletteWidth + i] = static_cast<Pixel>((row / 2) * 1024 + (row % 2) * 512 + i);
  return picture;
}

constexpr int kW = kHeightmapWidth, kH = kHeightmapHeight + 28;

class TerrainDrawTest : public DungeonTest {
 protected:
  void Draw() {
    frame.assign(static_cast<size_t>(kW) * kH, 0x7FFF);
    const Surface target{frame.data(), 0, 0, kW, kH, kW * 2};
    DrawTerrain(target, target, 0, 0, palettes, {3, 2}, kTerrainDepthScale);
  }
  Pixel At(int x, int y) const { return frame[y * kW + x]; }
  static Pixel Colour(int palette, int x, int y, int index) {
    return static_cast<Pixel>(palette * 1024 + ((x + y) & 1) * 512 + index);
  }
  PictureVH palettes = CodedPalettes();
  std::vector<Pixel> frame;
};

}  // namespace

TEST_F(TerrainDrawTest, RockIsFlatAndDugGroundSinksWithCliffFaces) {
  FillFloor(0, 40);
  for (int y = 100; y < 200; ++y)
    for (int x = 100; x < 200; ++x) Terrain().samples[y * kW + x] = -60;  // a pit 10 px deep on screen
  Draw();
  EXPECT_EQ(At(50, 50), Colour(2, 50, 50, 40));
  EXPECT_EQ(At(51, 50), Colour(2, 51, 50, 40));  // the other checker half
  EXPECT_EQ(At(150, 150 + 10), Colour(3, 150, 150, 60));
  // The rock row above the pit stretches down over the pit's sunken top.
  EXPECT_EQ(At(150, 99), Colour(2, 150, 99, 40));
  EXPECT_EQ(At(150, 105), Colour(2, 150, 99, 40));
  EXPECT_EQ(At(150, 109), Colour(2, 150, 99, 40));
  EXPECT_EQ(At(150, 110), Colour(3, 150, 100, 60));
  // Below the map's last row only sunken ground reaches.
  EXPECT_EQ(At(50, kHeightmapHeight), 0x7FFF);
}

TEST_F(TerrainDrawTest, BattleModeRaisesHillsAndKeepsGroundFlat) {
  FillFloor(0, -30);
  for (int y = 200; y < 210; ++y) Terrain().samples[y * kW + 300] = 60;  // a 10 px high ridge
  SetBattleMode(true);
  Draw();
  EXPECT_EQ(At(100, 100), Colour(3, 100, 100, 30));
  EXPECT_EQ(At(300, 190), Colour(2, 300, 200, 60));  // lifted 10 px above its row
  EXPECT_EQ(At(300, 189), Colour(3, 300, 189, 30));
  EXPECT_EQ(At(300, 209), Colour(2, 300, 209, 60));
}

TEST_F(TerrainDrawTest, ClipAndMissingPalettes) {
  FillFloor(0, 40);
  frame.assign(static_cast<size_t>(kW) * kH, 0x7FFF);
  const Surface target{frame.data(), 0, 0, kW, kH, kW * 2};
  const Surface clip{nullptr, 10, 10, 20, 20, 0};
  DrawTerrain(target, clip, -100, -100, palettes, {3, 2}, kTerrainDepthScale);
  EXPECT_EQ(At(9, 15), 0x7FFF);
  EXPECT_EQ(At(10, 10), Colour(2, 110, 110, 40));
  EXPECT_EQ(At(30, 15), 0x7FFF);

  PictureVH small;
  MakeBlankPicture(small, 256, 13);
  EXPECT_EQ(CheckTerrainPalettes(small), -1);
  frame.assign(frame.size(), 0x7FFF);
  DrawTerrain(target, target, 0, 0, small, {3, 2}, kTerrainDepthScale);
  EXPECT_EQ(At(0, 0), 0x7FFF);
}
