/*
 * Tests the heightmap shaping strokes, the wall rebuild that turns samples into cell bits,
 * elevation lookups and floor generation, all through the fixture's global terrain. Sample and
 * Snapshot read and write Terrain().samples directly. Each test first sets a known floor with
 * FillFloor. Tests that shape terrain also set SetCarveLimits, because those limits decide where
 * strokes clamp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/dungeon/dungeon_fixture.h"

using HeightmapTest = DungeonTest;

namespace {
// Row-major index y * kHeightmapWidth + x with no bounds check, so only in-map coordinates may be
// passed; the result is a writable reference, which lets tests plant samples by hand.
int16_t& Sample(int x, int y) { return Terrain().samples[y * kHeightmapWidth + x]; }
// Copies every sample so a whole map can be compared before and after a stroke.
std::vector<int16_t> Snapshot() {
  return std::vector<int16_t>(Terrain().samples, Terrain().samples + kHeightmapSamples);
}
}  // namespace

// Rects of 2x2 and 1x2 must leave every sample as it was, whatever the sign of the last argument.
TEST_F(HeightmapTest, ShrinkingRectOfTwoByTwoChangesNothing) {
  FillFloor(0, 40);
  const auto before = Snapshot();
  ShrinkingRect(300, 200, 2, 2, -1);
  ShrinkingRect(300, 200, 1, 2, 5);
  EXPECT_EQ(Snapshot(), before);
}

// With limits of 255 and -255 no clamping interferes. The centre ends lower than a point 18
// samples off it, and a point 30 away, outside the 40-wide rect, keeps its 0.
TEST_F(HeightmapTest, ShrinkingRectDigsDeepestAtItsCentre) {
  FillFloor(0, 0);
  SetCarveLimits(255, -255);
  ShrinkingRect(300, 200, 40, 40, -1);
  EXPECT_LT(Sample(300, 200), Sample(300 - 18, 200));
  EXPECT_EQ(Sample(300 - 30, 200), 0);
}

// The tent clamps straight to the upper limit of 10: the middle sample 120 reads exactly 10 and
// the end sample keeps the given 3. AddRect of 50 instead lands anywhere from 6 to 10 over the
// inner 18x18 samples.
TEST_F(HeightmapTest, TentLineClampsAtOnceWhileAddRectJitters) {
  FillFloor(0, 0);
  SetCarveLimits(10, -10);
  TentLine(100, 50, 140, 3);  // peaks at 63 before clamping
  for (int x = 100; x <= 140; ++x) EXPECT_LE(Sample(x, 50), 10);
  EXPECT_EQ(Sample(120, 50), 10);
  EXPECT_EQ(Sample(100, 50), 3);
  EXPECT_EQ(Sample(99, 50), 0);

  AddRect(300, 300, 20, 20, 50);
  for (int y = 291; y < 309; ++y) {
    for (int x = 291; x < 309; ++x) {
      EXPECT_GE(Sample(x, y), 6);
      EXPECT_LE(Sample(x, y), 10);
    }
  }
}

// The line runs from -10 to 10 with its peak at 0. Sample 0 reads 11 (1 + 10) and sample 10 reads
// 1, so the off-map half is dropped without moving the peak.
TEST_F(HeightmapTest, TentLineCutByTheMapEdgeKeepsItsShape) {
  FillFloor(0, 0);
  SetCarveLimits(255, -255);
  TentLine(-10, 5, 10, 1);  // peak at x = 0
  EXPECT_EQ(Sample(0, 5), 11);
  EXPECT_EQ(Sample(10, 5), 1);
}

// The centre sample staying 0 shows that no stroke wrapped across rows.
TEST_F(HeightmapTest, ShapingStaysInsideTheMap) {
  FillFloor(0, 0);
  SetCarveLimits(255, -255);
  // Strokes hanging over every edge must neither crash nor wrap into other rows.
  RoughDiamond(0, 0, 80, -1);
  RoughDiamond(607, 431, 80, -1);
  CarveHole(2, 429, 60);
  AddRect(-50, -50, 20, 20, 5);
  EXPECT_EQ(Sample(300, 200), 0);
  EXPECT_LT(Sample(0, 0), 0);
  EXPECT_LT(Sample(607, 431), 0);
}

// Cells span 16x16 samples. Cell (5,5) is half positive and half dug and still counts as open,
// while a 0 sample counts as rock. Rock at (6,5) therefore removes the open-right bit of (5,5) and
// the open-left bit of (7,5).
TEST_F(HeightmapTest, HalfRockCellCountsAsOpenAndBorderStaysRock) {
  FillFloor(0, -20);  // all dug
  for (int sy = 0; sy < 16; ++sy)
    for (int sx = 0; sx < 8; ++sx) Sample(5 * 16 + sx, 5 * 16 + sy) = 3;  // left half of cell (5, 5) rock
  FillCell(6, 5, 0);  // sample 0 is rock
  RebuildWalls(0);
  EXPECT_FALSE(IsRockCell(CellAt(0, 5, 5)));
  EXPECT_TRUE(IsRockCell(CellAt(0, 6, 5)));
  EXPECT_FALSE(CellAt(0, 5, 5).bits & kCellOpenRight);
  EXPECT_TRUE(CellAt(0, 7, 5).bits & kCellOpenRight);
  EXPECT_FALSE(CellAt(0, 7, 5).bits & kCellOpenLeft);
  for (int x = 0; x < kGridWidth; ++x) {
    EXPECT_TRUE(IsRockCell(CellAt(0, x, 0)));
    EXPECT_TRUE(IsRockCell(CellAt(0, x, kGridHeight - 1)));
  }
  for (int y = 0; y < kGridHeight; ++y) {
    EXPECT_TRUE(IsRockCell(CellAt(0, 0, y)));
    EXPECT_TRUE(IsRockCell(CellAt(0, kGridWidth - 1, y)));
  }
  // Row 0 is always rock, so cell (1,1) opens down but never up.
  EXPECT_FALSE(CellAt(0, 1, 1).bits & kCellOpenUp);
  EXPECT_TRUE(CellAt(0, 1, 1).bits & kCellOpenDown);
}

// Bit 0x80 and the occupant count in kCellCountMask must survive a rebuild that rewrites the other
// bits.
TEST_F(HeightmapTest, RebuildKeepsOccupantCountAndBitSeven) {
  FillFloor(0, -20);
  CellAt(0, 4, 4).bits |= 0x80 | 2;
  RebuildWalls(0);
  EXPECT_EQ(CellAt(0, 4, 4).bits & (0x80 | kCellCountMask), 0x80 | 2);
}

// In battle mode every sample is 100, yet interior cells are not made rock; the border still is.
TEST_F(HeightmapTest, BattleModeLeavesInteriorRockBitsAlone) {
  FillFloor(0, -40);
  for (int i = 0; i < kHeightmapSamples; ++i) Terrain().samples[i] = 100;  // hills everywhere
  SetBattleMode(true);
  RebuildWalls(0);
  EXPECT_FALSE(IsRockCell(CellAt(0, 10, 10)));
  EXPECT_TRUE(IsRockCell(CellAt(0, 0, 10)));
}

// Each sample is checked in both modes at one point. Negative samples sink only in normal mode
// (-13 gives -2, -5 gives 0), and positive ones rise only in battle mode (255 gives 42). Points
// off the map read 0.
TEST_F(HeightmapTest, ElevationByMode) {
  struct Case {
    int16_t sample;
    int normal, battle;
  } cases[] = {{-13, -2, -1}, {-5, 0, -1}, {0, 0, 0}, {13, 0, 2}, {255, 0, 42}};
  for (const Case& c : cases) {
    Sample(10, 10) = c.sample;
    SetBattleMode(false);
    EXPECT_EQ(Elevation(10, 10), c.normal) << c.sample;
    SetBattleMode(true);
    EXPECT_EQ(Elevation(10, 10), c.battle) << c.sample;
  }
  EXPECT_EQ(Elevation(-1, 5), 0);
  EXPECT_EQ(Elevation(608, 5), 0);
}

// Generated floor 2 keeps every sample within ±130, and every one of its cells is rock until dug.
TEST_F(HeightmapTest, GeneratedFloorIsTexturedRockWithRockBorder) {
  BindFloor(2);
  ASSERT_EQ(GenerateFloor(0), 0);
  int minV = 1000, maxV = -1000;
  for (int i = 0; i < kHeightmapSamples; ++i) {
    minV = std::min<int>(minV, Terrain().samples[i]);
    maxV = std::max<int>(maxV, Terrain().samples[i]);
  }
  EXPECT_GE(minV, -130);
  EXPECT_LE(maxV, 130);
  int rock = 0;
  for (int i = 0; i < kCellsPerFloor; ++i) rock += IsRockCell(State().CellGrid[2 * kCellsPerFloor + i]) ? 1 : 0;
  EXPECT_EQ(rock, kCellsPerFloor);
}

// A close request made before generation makes GenerateFloor give up with -1.
TEST_F(HeightmapTest, GenerationStopsWhenTheWindowCloses) {
  kit.RequestClose();
  BindFloor(0);
  EXPECT_EQ(GenerateFloor(0), -1);
}

TEST_F(HeightmapTest, BattleFieldStaysWithinItsLimits) {
  BindFloor(0);
  ASSERT_EQ(GenerateBattleField(), 0);
  for (int i = 0; i < kHeightmapSamples; ++i) {
    ASSERT_GE(Terrain().samples[i], -255);
    ASSERT_LE(Terrain().samples[i], 255);
  }
}

// px and py carry each stroke's end point into the next stroke, so the strokes alternate along the
// row between x 100 and 300. Three passes dig deep enough that cells 6 to 18 of row 12 open, while
// cell (30,20), off the path, stays rock.
TEST_F(HeightmapTest, DiggingStrokesOpenAPathBetweenPoints) {
  FillFloor(0, 45);
  int px = -1, py = -1;
  // A held button strokes every frame; a few passes cut through generated rock.
  for (int pass = 0; pass < 3; ++pass) {
    TerrainStroke(100, 200, 60, -1, &px, &py);
    TerrainStroke(300, 200, 60, -1, &px, &py);
  }
  EXPECT_EQ(px, 300);
  RebuildWalls(0);
  for (int x = 100 / 16; x <= 300 / 16; ++x) EXPECT_FALSE(IsRockCell(CellAt(0, x, 200 / 16))) << x;
  EXPECT_TRUE(IsRockCell(CellAt(0, 30, 20)));
}
