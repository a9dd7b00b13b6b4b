// The interface pictures in the built archive, read back with the game's own
// loaders: every cell the screens draw exists with the size the drawing code
// relies on, the dungeon layers cover exactly the screen around the map view,
// tiled cells wrap without seams and the terrain palettes are complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dungeon/terrain_draw.h"
#include "platform/program_folders.h"
#include "render/v12.h"
#include "render/vh.h"
#include "render/vha.h"
#include "resources/archive.h"
#include "resources/byte_buffer.h"
#include "tests/support/built_data.h"

namespace {

// The map view spans x 188 to 763 and y 66 to 465, with the right and bottom edges exclusive at
// 764 and 466. The dungeon layers must leave exactly this area undrawn and draw everything outside
// it.
constexpr Rect kMapView{188, 66, 576, 400};

// Every helper reads from the built archive DATA.LE7, so each test here checks the art as the game
// would load it.
class InterfaceArt : public BuiltDataTest {
 protected:
  // A failed archive read gives an empty vector, so the failure is reported where the loader's
  // result is asserted. On success the bytes are copied out, so the result outlives the
  // ByteBuffer.
  static std::vector<uint8_t> Load(const char* path) {
    ByteBuffer file;
    if (LoadArchiveFile(path, &file, "DATA.LE7", 0) != 0) return {};
    return std::vector<uint8_t>(file.data.get(), file.data.get() + file.size);
  }
  // True only when LoadV12Bytes returns 0. The path doubles as the name the loader reports.
  static bool LoadSheet(const char* path, CV12HF& sheet) { return LoadV12Bytes(Load(path), sheet, path) == 0; }
};

// A cell's pixels as RGB555, -1 where nothing is stored.
std::vector<int> CellPixels(const CV12HF& sheet, int index, V12Cell& cell) {
  // An unreadable cell gives an empty vector, which TiledCellsWrapWithoutSeams asserts against.
  if (GetV12Cell(sheet, index, cell) != 0) return {};
  // Every pixel starts as -1, so pixels that no run covers stay "not stored" and Distance treats
  // them specially.
  std::vector<int> pixels(static_cast<size_t>(cell.width) * cell.height, -1);
  // Each palette is a block of 256 entries chosen by cell.palette; for example, palette 2 starts
  // at entry 512.
  const Pixel* palette = &sheet.palettes555[static_cast<size_t>(cell.palette) * 256];
  // Run rows are counted after the blank rows at the top, so topBlank is added to place them in
  // the full grid.
  ForEachV12Run(cell, [&](int row, int column, const uint8_t* indexes, int length) {
    for (int i = 0; i < length; ++i)
      pixels[static_cast<size_t>(row + cell.topBlank) * cell.width + column + i] = palette[indexes[i]];
  });
  return pixels;
}

// Manhattan distance over the three 5-bit channels, bits 10-14, 5-9 and 0-4: 0x7FFF against 0x0000
// gives 31 + 31 + 31 = 93. A stored pixel next to an unstored one counts 96, above any pair of
// colours.
int Distance(int a, int b) {
  if (a < 0 || b < 0) return a == b ? 0 : 96;  // stored against not stored
  return std::abs((a >> 10) - (b >> 10)) + std::abs(((a >> 5) & 31) - ((b >> 5) & 31)) + std::abs((a & 31) - (b & 31));
}

// Mean colour step between pixel columns x and (x + 1) mod width (or rows).
double Step(const std::vector<int>& p, int w, int h, int at, bool across) {
  long sum = 0;
  // Comparing columns averages over the h rows, and comparing rows averages over the w columns.
  const int n = across ? h : w;
  // The modulo wraps the last index back to 0, so at = w - 1 measures the seam; with w = 16,
  // column 15 is compared with column 0.
  for (int i = 0; i < n; ++i)
    sum += across ? Distance(p[i * w + at], p[i * w + (at + 1) % w]) : Distance(p[at * w + i], p[((at + 1) % h) * w + i]);
  return static_cast<double>(sum) / n;
}

// Cell counts are minimums, so a sheet may grow. Each listed cell must match its size exactly and
// store at least one row.
TEST_F(InterfaceArt, SheetsHoldEveryCellWithTheSizeTheScreensRelyOn) {
  struct Size {
    int cell, width, height;
  };
  struct Sheet {
    const char* path;
    int cells;
    std::vector<Size> exact;
  };
  const Sheet sheets[] = {
      {"DATA\\main.v12", 138, {{10, 64, 56}, {13, 64, 56}, {15, 64, 56}, {24, 6, 4}, {30, 176, 68}, {32, 118, 68},
                               {33, 151, 68}, {34, 64, 56}, {43, 64, 56}, {51, 220, 50}, {52, 460, 64}, {55, 120, 64},
                               {59, 120, 64}, {60, 220, 50}, {63, 180, 62}, {65, 180, 62}, {66, 220, 50},
                               {69, 436, 74}, {70, 436, 74}, {135, 544, 45}, {137, 544, 45}}},
      {"DATA\\sys.v12", 17, {{1, 450, 473}}},
      {"DATA\\curs.v12", 31, {{1, 136, 132}, {8, 136, 132}}},
      {"DATA\\mes_box.v12", 16, {{4, 240, 58}, {7, 16, 15}, {8, 16, 15}, {9, 16, 15}, {10, 16, 15}, {11, 73, 8}}},
  };
  for (const Sheet& s : sheets) {
    CV12HF sheet;
    ASSERT_TRUE(LoadSheet(s.path, sheet)) << s.path;
    EXPECT_GE(sheet.cellCount(), s.cells) << s.path;
    for (const Size& size : s.exact) {
      V12Cell cell;
      ASSERT_EQ(GetV12Cell(sheet, size.cell, cell), 0) << s.path << " " << size.cell;
      EXPECT_EQ(cell.width, size.width) << s.path << " " << size.cell;
      EXPECT_EQ(cell.height, size.height) << s.path << " " << size.cell;
      EXPECT_GT(cell.rows, 0) << s.path << " " << size.cell << " is empty";
    }
  }
}

TEST_F(InterfaceArt, AnimationFramesShareTheirFirstFramesHeight) {
  // The focus pointer is centred by the height of its first frame only.
  CV12HF sheet;
  ASSERT_TRUE(LoadSheet("DATA\\curs.v12", sheet));
  V12Cell first, cell;
  // Cell 23 is the first frame; cells 24 to 30 are the seven that follow it.
  ASSERT_EQ(GetV12Cell(sheet, 23, first), 0);
  EXPECT_LE(first.width, 48);
  for (int i = 24; i <= 30; ++i) {
    ASSERT_EQ(GetV12Cell(sheet, i, cell), 0);
    EXPECT_EQ(cell.height, first.height) << i;
  }
}

TEST_F(InterfaceArt, DungeonLayersCoverTheScreenAroundAnEmptyMapView) {
  CVHA sheet;
  ASSERT_EQ(LoadVHABytes(Load("DATA\\main.vha"), sheet, "main.vha"), 0);
  // Exactly two layer cells exist, and each one alone must cover the screen outside the map view.
  ASSERT_EQ(sheet.cellCount(), 2);
  for (int index = 0; index < 2; ++index) {
    const Pixel marker = 0x8000;  // never a stored colour: bit 15 is always clear
    // Every pixel starts as the marker, so any pixel the draw leaves alone still holds it
    // afterwards.
    std::vector<Pixel> screen(static_cast<size_t>(kScreenWidth) * kScreenHeight, marker);
    const Surface dst{screen.data(), 0, 0, kScreenWidth, kScreenHeight, kScreenWidth * 2};
    DrawVhaCell(sheet, dst, dst, index);
    int holes = 0, inside = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool inView = x >= kMapView.x && x < kMapView.x + kMapView.width && y >= kMapView.y &&
                            y < kMapView.y + kMapView.height;
        const bool stored = screen[static_cast<size_t>(y) * kScreenWidth + x] != marker;
        // A hole is an undrawn pixel outside the view, and inside counts drawn pixels within it.
        // Both must be zero, so the cell covers exactly the complement of kMapView.
        holes += !inView && !stored;
        inside += inView && stored;
      }
    EXPECT_EQ(holes, 0) << "cell " << index;
    EXPECT_EQ(inside, 0) << "cell " << index;
  }
}

TEST_F(InterfaceArt, TiledCellsWrapWithoutSeams) {
  struct Tile {
    const char* path;
    int cell;
    bool horizontal, vertical;
  };
  // The two flags name the axes along which the screens repeat the cell; only those axes are
  // checked.
  const Tile tiles[] = {
      {"DATA\\mes_box.v12", 6, true, true},  {"DATA\\mes_box.v12", 14, true, true},
      {"DATA\\mes_box.v12", 15, false, true}, {"DATA\\mes_box.v12", 11, true, false},
      {"DATA\\main.v12", 24, true, false},
  };
  for (const Tile& t : tiles) {
    CV12HF sheet;
    ASSERT_TRUE(LoadSheet(t.path, sheet));
    V12Cell cell;
    const std::vector<int> p = CellPixels(sheet, t.cell, cell);
    ASSERT_FALSE(p.empty()) << t.path << " " << t.cell;
    // The wrap seam may be no harsher than the harshest step inside the tile.
    for (bool across : {true, false}) {
      if (across ? !t.horizontal : !t.vertical) continue;
      const int n = across ? cell.width : cell.height;
      double inner = 0;
      // The interior maximum covers the steps between neighbours 0..1 up to n-2..n-1, leaving out
      // the wrap.
      for (int i = 0; i + 1 < n; ++i) inner = std::max(inner, Step(p, cell.width, cell.height, i, across));
      // The step at n - 1 is the wrap seam. If the harshest interior step averages 3.2, the seam
      // may average up to 3.7.
      EXPECT_LE(Step(p, cell.width, cell.height, n - 1, across), inner + 0.5)
          << t.path << " " << t.cell << (across ? " left/right" : " top/bottom");
    }
  }
}

TEST_F(InterfaceArt, PicturesHaveTheirScreenSizes) {
  struct Expect {
    const char* path;
    int width, height;
  };
  for (const Expect& e : {Expect{"DATA\\title01.vh", 960, 540}, Expect{"DATA\\op.vh", 960, 540},
                          Expect{"DATA\\TR01.VH", 640, 270}}) {
    PictureVH picture;
    ASSERT_EQ(LoadVHBytes(Load(e.path), picture, e.path), 0) << e.path;
    EXPECT_EQ(picture.width, e.width) << e.path;
    EXPECT_EQ(picture.height, e.height) << e.path;
  }
}

TEST_F(InterfaceArt, TerrainPalettesAreCompleteWithFineCheckerHalves) {
  PictureVH picture;
  ASSERT_EQ(LoadVHBytes(Load("DATA\\KOUTEISA_QR.VH"), picture, "KOUTEISA_QR.VH"), 0);
  // CheckTerrainPalettes must return 0 before the layout below is checked.
  ASSERT_EQ(CheckTerrainPalettes(picture), 0);
  EXPECT_EQ(picture.width, kTerrainPaletteWidth);
  // Each palette takes two rows: row 2p holds one half and row 2p + 1 the other.
  EXPECT_EQ(picture.height, 2 * kTerrainPaletteCount);
  // Two halves far apart would show as moire on every floor.
  for (int p = 0; p < kTerrainPaletteCount; ++p)
    for (int i = 0; i < kTerrainPaletteWidth; ++i) {
      const int a = picture.pixels[2 * p * kTerrainPaletteWidth + i];
      const int b = picture.pixels[(2 * p + 1) * kTerrainPaletteWidth + i];
      // The summed channel difference between matching entries of the two halves may be at most 4.
      ASSERT_LE(Distance(a, b), 4) << "palette " << p << " entry " << i;
    }
}

}  // namespace
