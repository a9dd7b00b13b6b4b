// Encoders and PNG files: what is written loads back and draws the pictures'
// opaque pixels.
#include <gtest/gtest.h>

#include <functional>

#include "render/cell_draw.h"
#include "render/image_encode.h"
#include "render/png_io.h"
#include "render/v12.h"
#include "render/vh.h"
#include "render/vha.h"
#include "tests/render/image_fixtures.h"
#include "tests/support/headless.h"

using namespace fixture;

namespace {
// A w x h picture whose pixel (x, y) is transparent where `hole` says so and
// otherwise takes one of `colours` distinct colours.
RgbaPicture Picture(int w, int h, int colours, const std::function<bool(int, int)>& hole) {
  // Four bytes per pixel; the size_t keeps the product out of int arithmetic.
  RgbaPicture p{w, h, std::vector<uint8_t>(4 * size_t(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.rgba[4 * (size_t(y) * w + x)];
      const int k = (x * 7 + y * 13) % colours;
      // Red and green are multiples of 8, so they convert to five bits exactly; red takes k mod 32
      // and green k / 32, which keeps every k below 1024 distinct.
      px[0] = static_cast<uint8_t>((k * 8) & 0xF8);
      px[1] = static_cast<uint8_t>((k / 32) * 8);
      px[2] = static_cast<uint8_t>(255 - k);
      // Alpha is only 0 or 255, so each pixel is either a hole or fully opaque.
      px[3] = hole(x, y) ? 0 : 255;
    }
  return p;
}

// Draws sheet cell 0 over `background` and compares with the picture's
// opaque pixels in RGB555.
void ExpectDrawsPicture(const CV12HF& sheet, const RgbaPicture& p, Pixel background) {
  Canvas canvas(p.width, p.height, background);
  // Draws cell 0 at (0, 0), with the canvas serving as both the target and the clip.
  DrawCell(sheet, canvas.surface, canvas.surface, 0, 0, 0);
  const std::vector<Pixel> colours = RgbaTo555(p);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const size_t i = size_t(y) * p.width + x;
      // Transparent pixels must keep the background; opaque ones must be the picture's own colour
      // in RGB555.
      ASSERT_EQ(canvas.at(x, y), p.rgba[4 * i + 3] ? colours[i] : background) << x << "," << y;
    }
}
}  // namespace

TEST(ImageEncode, RgbaCellsRoundTripWithBlankRowsCounted) {
  // Rows 0..2 and the last 2 are transparent, and holes run through the rest.
  const RgbaPicture picture = Picture(17, 12, 40, [](int x, int y) { return y < 3 || y >= 10 || (x + y) % 5 == 0 || x < 2; });
  V12Builder builder;
  builder.AddPalette(BuildPalette({&picture}));
  std::string error;
  ASSERT_EQ(builder.AddCell(picture, 0, error), 0) << error;
  // A second, empty 5 x 300 cell, which gets index 1.
  ASSERT_EQ(builder.AddEmptyCell(5, 300), 1);
  CV12HF sheet;
  ASSERT_EQ(LoadV12Bytes(builder.Finish(), sheet, "made.v12"), 0);
  V12Cell cell;
  ASSERT_EQ(GetV12Cell(sheet, 0, cell), 0);
  EXPECT_EQ(cell.topBlank, 3);
  EXPECT_EQ(cell.bottomBlank, 2);
  EXPECT_EQ(cell.rows, 7);
  ExpectDrawsPicture(sheet, picture, 0x1234);
  ASSERT_EQ(GetV12Cell(sheet, 1, cell), 0);
  EXPECT_EQ(cell.height, 300);
  // The blank count stops at 255, the most one byte can hold, so the other 300 - 255 = 45 rows are
  // stored as empty rows.
  EXPECT_EQ(cell.topBlank, 255);
  EXPECT_EQ(cell.rows, 45);
}

TEST(ImageEncode, ManyColoursAreQuantisedToNearbyEntries) {
  // (7x + 13y) mod 1000 yields far more distinct colours than a 256-entry palette holds, so
  // BuildPalette has to merge them.
  const RgbaPicture picture = Picture(64, 64, 1000, [](int, int) { return false; });
  const V12Palette palette = BuildPalette({&picture});
  V12Builder builder;
  builder.AddPalette(palette);
  std::string error;
  ASSERT_EQ(builder.AddCell(picture, 0, error), 0) << error;
  CV12HF sheet;
  ASSERT_EQ(LoadV12Bytes(builder.Finish(), sheet, "q.v12"), 0);
  Canvas canvas(64, 64, 0);
  DrawCell(sheet, canvas.surface, canvas.surface, 0, 0, 0);
  const std::vector<Pixel> want = RgbaTo555(picture);
  double error2 = 0;
  for (size_t i = 0; i < want.size(); ++i)
    for (int shift : {0, 5, 10}) {
      // Compares each 5-bit channel of RGB555 (blue at shift 0, green at 5, red at 10) and sums
      // the squared differences.
      const int d = int((canvas.pixels[i] >> shift) & 31) - int((want[i] >> shift) & 31);
      error2 += d * d;
    }
  EXPECT_LT(error2 / want.size(), 4.0);  // about one 5-bit step a channel
}

TEST(ImageEncode, IndexedCellsKeepIndexZeroOpaque) {
  // A 3 x 2 picture: its second vector marks which pixels are opaque, and the first gives their
  // palette indexes.
  IndexedPicture picture{3, 2, {0, 5, 0, 7, 0, 9}, {1, 0, 1, 1, 1, 0}};
  V12Palette palette{};
  // Palette bytes count 0..767 and wrap at 256; only their positions matter here.
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i);
  V12Builder builder;
  builder.AddPalette(palette);
  std::string error;
  ASSERT_EQ(builder.AddCell(picture, 0, error), 0);
  // Only palette 0 exists, so a cell that names palette 1 is refused.
  EXPECT_EQ(builder.AddCell(picture, 1, error), -1);
  // Two indexes cannot fill a 3 x 3 picture.
  EXPECT_EQ(builder.AddCell(IndexedPicture{3, 3, {1, 2}, {}}, 0, error), -1);
  CV12HF sheet;
  ASSERT_EQ(LoadV12Bytes(builder.Finish(), sheet, "i.v12"), 0);
  Canvas canvas(3, 2, 1);
  DrawCell(sheet, canvas.surface, canvas.surface, 0, 0, 0);
  const Pixel* pal = sheet.palettes555.data();
  // Opaque pixels with index 0 draw palette entry 0 instead of staying transparent; the pixels
  // marked 0 keep the background value 1.
  EXPECT_EQ(canvas.pixels, (std::vector<Pixel>{pal[0], 1, pal[0], pal[7], pal[0], 1}));
}

TEST(ImageEncode, ScreenCellsAndPicturesRoundTrip) {
  const RgbaPicture picture = Picture(9, 6, 50, [](int x, int y) { return x == 4 || y == 0; });
  VhaBuilder builder;
  std::string error;
  // Places the picture at screen position (5, 3).
  ASSERT_EQ(builder.AddCell(picture, 5, 3, error), 0) << error;
  CVHA sheet;
  ASSERT_EQ(LoadVHABytes(builder.Finish(), sheet, "m.vha"), 0);
  VhaCell cell;
  ASSERT_EQ(GetVhaCell(sheet, 0, cell), 0);
  // Picture row 0 is transparent, so the blank rows are the 3 above the placement plus 1, and the
  // width 14 = 5 + 9 runs from screen column 0 to the picture's right edge.
  EXPECT_EQ(cell.topBlank, 4);
  EXPECT_EQ(cell.width, 14);
  Canvas canvas(16, 10, 2);
  // There is no position argument: the cell is drawn where it was placed.
  DrawVhaCell(sheet, canvas.surface, canvas.surface, 0);
  const std::vector<Pixel> colours = RgbaTo555(picture);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool in = x >= 5 && x < 14 && y >= 3 && y < 9 && picture.rgba[4 * ((y - 3) * 9 + x - 5) + 3];
      ASSERT_EQ(canvas.at(x, y), in ? colours[(y - 3) * 9 + x - 5] : 2) << x << "," << y;
    }

  PictureVH vh;
  // Fully opaque RGB555 pixels written as a plain picture must load back unchanged.
  ASSERT_EQ(LoadVHBytes(EncodeVH(9, 6, colours.data()), vh, "p.vh"), 0);
  EXPECT_TRUE(std::equal(colours.begin(), colours.end(), vh.pixels));
}

TEST(PngFiles, WriteThenReadKeepsPixels) {
  TempDir dir;
  // Four RGB pixels, three bytes each, as the 3 argument says.
  const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
  std::string error;
  ASSERT_EQ(WritePng(dir.File("a.png"), 2, 2, rgb, 3, error), 0) << error;
  PngImage image;
  ASSERT_EQ(ReadPng(dir.File("a.png"), image, error), 0) << error;
  EXPECT_EQ(image.width, 2);
  EXPECT_TRUE(image.indexes.empty());
  // A non-palette PNG loads back as RGBA with alpha 255 added and leaves indexes empty.
  EXPECT_EQ(image.rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255}));

  EXPECT_EQ(ReadPng(dir.File("missing.png"), image, error), -1);
  std::FILE* junk = std::fopen(dir.File("junk.png").c_str(), "wb");
  // A valid PNG signature followed by junk must still fail, and the error must name the file.
  std::fputs("\x89PNG\r\n\x1a\nnot really", junk);
  std::fclose(junk);
  EXPECT_EQ(ReadPng(dir.File("junk.png"), image, error), -1);
  EXPECT_NE(error.find("junk.png"), std::string::npos);
}
