// Loading ".v12", ".vh" and ".vha" files: palette conversion, validation of
// damaged files, and the plain-picture operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/cell_draw.h"
#include "render/v12.h"
#include "render/vh.h"
#include "render/vha.h"
#include "resources/error_report.h"
#include "tests/render/image_fixtures.h"

using namespace fixture;

namespace {
std::string g_lastError;
// Keeps only the text of the most recent report, so each check sees just the last error.
void Capture(ResourceError, const char*, const char* text) { g_lastError = text; }

class ImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_lastError.clear();
    SetResourceErrorReporter(Capture);
  }
  // Removes the reporter again so that later tests stop writing into g_lastError.
  void TearDown() override { SetResourceErrorReporter(nullptr); }
};

// Two cells: a 4 x 5 cell with one blank row above and below, and an empty one.
std::vector<uint8_t> SmallSheet() {
  // Cell 0's first row is skip 1, a two-pixel run and skip 1 (1 + 2 + 1 = 4 = width), then an
  // empty row, then a full four-pixel run; cell 1 is 7 x 3 with topBlank 3 and no stored rows.
  return V12File({{4, 5, 0, 1, 1, {V12Row(1, {{{1, 2}, 1}}), EmptyRow(), V12Row(0, {{{3, 4, 5, 6}, 0}})}},
                  {7, 3, 0, 3, 0, {}}});
}
}  // namespace

TEST(PaletteConversion, RoundsEachChannelToNearestFiveBits) {
  const std::pair<uint32_t, uint32_t> cases[] = {{252, 31}, {247, 31}, {248, 31}, {255, 31}, {3, 0},
                                                 {4, 1},    {0, 0},    {7, 1},    {8, 1},    {12, 2}};
  // The cases fit adding 4, dividing by 8 and capping at 31: 12 gives 16 / 8 = 2, and 255 gives
  // 32, which is capped to 31.
  for (auto [in, out] : cases) EXPECT_EQ(Channel8To5(in), out) << in;
  // Red sits in bits 10..14, green in 5..9 and blue in 0..4.
  EXPECT_EQ(Rgb8To555(252, 4, 3), (31 << 10) | (1 << 5) | 0);
}

TEST_F(ImageFileTest, LoadsSheetAndConvertsPalettes) {
  CV12HF sheet;
  ASSERT_EQ(LoadV12Bytes(SmallSheet(), sheet, "small.v12"), 0) << g_lastError;
  EXPECT_EQ(sheet.cellCount(), 2);
  EXPECT_EQ(sheet.paletteCount(), 1);
  ASSERT_EQ(sheet.palettes555.size(), 256u);
  uint8_t rgb[3];
  // Rebuilds the fixture's colour for palette 0, entry 200, to check its conversion.
  PaletteEntry(0, 200, rgb);
  EXPECT_EQ(sheet.palettes555[200], Rgb8To555(rgb[0], rgb[1], rgb[2]));
  V12Cell cell;
  ASSERT_EQ(GetV12Cell(sheet, 0, cell), 0);
  EXPECT_EQ(cell.width, 4);
  EXPECT_EQ(cell.rows, 3);
  ASSERT_EQ(GetV12Cell(sheet, 1, cell), 0);
  // topBlank 3 fills the whole height of 3, so nothing is stored.
  EXPECT_EQ(cell.rows, 0);
  EXPECT_EQ(GetV12Cell(sheet, 2, cell), -1);
  EXPECT_EQ(GetV12Cell(sheet, -1, cell), -1);
}

TEST_F(ImageFileTest, RefusesDamagedSheetsAndKeepsThePreviousOne) {
  const std::vector<uint8_t> good = SmallSheet();
  // Cell 0 starts after the 8-byte header (tag, palette count, cell count), two 4-byte offsets and
  // one 768-byte palette.
  const size_t cell0 = 8 + 8 + 768;
  struct Damage {
    const char* what;
    std::vector<uint8_t> file;
  };
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> f = good;
    std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<std::ptrdiff_t>(at));
    return f;
  };
  std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
  std::vector<uint8_t> tinyHeader(good.begin(), good.begin() + 6);
  // Cell offsets: +8 palette, +11 topBlank, +12 bottomBlank, +16 first row's byte length, +18 its
  // first skip, +20 its first run length.
  const Damage cases[] = {
      {"header cut", tinyHeader},
      {"palettes past the end", with(4, {200, 0})},
      {"cell count past the offsets", with(6, {0, 1})},
      {"offset past the end", with(8, {0xFF, 0xFF, 0, 0})},
      {"last cell cut", truncated},
      {"row count past the end", with(cell0 + 16, {0xFF, 0x7F})},
      {"run past the width", with(cell0 + 18, {3, 0})},          // first skip 3 + run 2 > 4
      {"run longer than its bytes", with(cell0 + 20, {9, 0})},    // length 9 in an 8-byte row
      {"blank rows exceed height", with(cell0 + 11, {4, 3})},
      {"more rows than written", with(cell0 + 12, {0})},  // the fourth row would be cell 1's header
      {"missing palette", with(cell0 + 8, {1, 0})},
  };
  for (const Damage& d : cases) {
    CV12HF sheet;
    // Reloads the good sheet each time, so every refusal is checked against a sheet that already
    // holds data.
    ASSERT_EQ(LoadV12Bytes(good, sheet, "good.v12"), 0);
    g_lastError.clear();
    EXPECT_EQ(LoadV12Bytes(d.file, sheet, "bad.v12"), -1) << d.what;
    EXPECT_NE(g_lastError.find("bad.v12"), std::string::npos) << d.what << ": " << g_lastError;
    // A refused load must leave both the bytes and the cell table of the earlier sheet in place.
    EXPECT_EQ(sheet.data, good) << d.what;
    EXPECT_EQ(sheet.cellCount(), 2) << d.what;
  }
}

TEST_F(ImageFileTest, CellWithOnlyEmptyRowsIsValidAndDrawsNothing) {
  CV12HF sheet;
  // Width 3, height 2, no blank rows, and two stored rows that are both empty.
  ASSERT_EQ(LoadV12Bytes(V12File({{3, 2, 0, 0, 0, {EmptyRow(), EmptyRow()}}}), sheet, "e.v12"), 0);
  Canvas canvas(4, 4, 77);
  DrawCell(sheet, canvas.surface, canvas.surface, 0, 0, 0);
  for (Pixel p : canvas.pixels) EXPECT_EQ(p, 77);
}

TEST_F(ImageFileTest, PictureLoadsAndDrawsClippedFromTheVisibleColumn) {
  // 8-byte header with width 20 at bytes 4..5 and height 2 at bytes 6..7, followed by 40 16-bit
  // pixels holding 100..139.
  std::vector<uint8_t> file = {0, 0, 0, 0, 20, 0, 2, 0};
  for (int i = 0; i < 40; ++i) Put16(file, static_cast<uint32_t>(i + 100));
  PictureVH picture;
  ASSERT_EQ(LoadVHBytes(file, picture, "p.vh"), 0);
  EXPECT_EQ(picture.width, 20);
  // 20 pixels of 2 bytes each.
  EXPECT_EQ(picture.pitchBytes, 40);
  const Surface own = picture.AsSurface();
  // Index 21 is row 1, column 1, which holds 100 + 21.
  EXPECT_EQ(own.pixels[21], 121);
  std::vector<Pixel> copy(40);
  picture.CopyTo(copy.data());
  EXPECT_EQ(copy[39], 139);

  Canvas canvas(16, 4, 1);
  // At x = -10, canvas column 0 shows source column 10; canvas column 10 would need source column
  // 20, which is past the width.
  DrawPicture(picture, canvas.surface, canvas.surface, -10, 1);
  EXPECT_EQ(canvas.at(0, 1), 110);  // source column 10
  // Canvas (9, 2) is source row 1, column 19: 100 + 20 + 19.
  EXPECT_EQ(canvas.at(9, 2), 139);
  EXPECT_EQ(canvas.at(10, 1), 1);
  EXPECT_EQ(canvas.at(0, 0), 1);
  EXPECT_EQ(canvas.at(0, 3), 1);

  // Refusals name the file whole, whatever bytes its name holds.
  file.pop_back();
  EXPECT_EQ(LoadVHBytes(file, picture, "short%s%n.vh"), -1);
  // 8 + 20 * 2 * 2 = 88 bytes are needed; the "%s%n" must come through unchanged, so the name is
  // never used as a format string.
  EXPECT_EQ(g_lastError, "short%s%n.vh: damaged image: 20 x 2 pixels need 88 bytes, the file has 87");
  EXPECT_EQ(LoadVHBytes({0, 0, 0}, picture, "%s.vh"), -1);
  EXPECT_EQ(g_lastError, "%s.vh: damaged image: shorter than its 8-byte header");
  EXPECT_EQ(picture.width, 20);  // kept
}

namespace {
// A screen cell: width 6, height 5, topBlank 2, bottomBlank 1, two stored rows.
std::vector<uint8_t> VhaFile() {
  // A one at bytes 4..5 and, at bytes 8..11, the cell's offset 12, which is the header's own
  // length, so the cell follows straight after it.
  std::vector<uint8_t> f = {0, 0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0};
  std::vector<uint8_t> cell(16, 0);
  // A 16-byte cell header: width at 4, height at 6, topBlank at 8, bottomBlank at 10.
  cell[4] = 6, cell[6] = 5, cell[8] = 2, cell[10] = 1;
  // The first word of each row counts the words after it: skip 1, run of 3 (11, 12, 13), skip 2
  // fills width 6; then skip 4, run of 2 (21, 22), skip 0.
  const uint32_t rows[][8] = {{6, 1, 3, 11, 12, 13, 2}, {5, 4, 2, 21, 22, 0}};
  for (const auto& r : rows)
    for (int i = 0; i <= static_cast<int>(r[0]); ++i) Put16(cell, r[i]);
  f.insert(f.end(), cell.begin(), cell.end());
  return f;
}
}  // namespace

TEST_F(ImageFileTest, VhaCellDrawsAtItsScreenPositionClipped) {
  CVHA sheet;
  ASSERT_EQ(LoadVHABytes(VhaFile(), sheet, "s.vha"), 0) << g_lastError;
  Canvas canvas(8, 6, 9);
  // Clip x 2..4, y 3..5; stored row 0 lands on screen row 2 and row 1 on row 3, whose pixels sit
  // at columns 4 and 5.
  DrawVhaCell(sheet, canvas.surface, Clip(2, 3, 3, 3), 0);
  const std::vector<Pixel> expected = {
      9, 9, 9,  9,  9, 9, 9, 9,  //
      9, 9, 9,  9,  9, 9, 9, 9,  //
      9, 9, 9,  9,  9, 9, 9, 9,  // row 2 lies above the clip
      9, 9, 9,  9,  21, 9, 9, 9,  // column 5 lies right of it
      9, 9, 9,  9,  9, 9, 9, 9,  //
      9, 9, 9,  9,  9, 9, 9, 9};
  EXPECT_EQ(canvas.pixels, expected);
  DrawVhaCell(sheet, canvas.surface, canvas.surface, 0);
  EXPECT_EQ(canvas.at(1, 2), 11);
  EXPECT_EQ(canvas.at(3, 2), 13);
  EXPECT_EQ(canvas.at(5, 3), 22);
  // Only that the call returns is checked; no pixel is compared afterwards.
  DrawVhaCell(sheet, canvas.surface, canvas.surface, 1);  // index == cellCount
}

TEST_F(ImageFileTest, RefusesDamagedVha) {
  const std::vector<uint8_t> good = VhaFile();
  std::vector<uint8_t> cut(good.begin(), good.end() - 2);
  std::vector<uint8_t> wide = good;
  wide[12 + 4] = 4;  // a run reaching column 4 no longer fits
  CVHA sheet;
  ASSERT_EQ(LoadVHABytes(good, sheet, "good.vha"), 0);
  for (const auto& bad : {cut, wide}) {
    EXPECT_EQ(LoadVHABytes(bad, sheet, "bad.vha"), -1);
    // Each refused file must leave the good bytes in the sheet.
    EXPECT_EQ(sheet.data, good);
  }
}
