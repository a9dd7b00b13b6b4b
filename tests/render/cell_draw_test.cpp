// The cell operations against a per-pixel reference: every combine, many
// positions and clip rectangles, the upside-down walk and the squeezed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "render/cell_draw.h"
#include "render/colour.h"
#include "tests/render/image_fixtures.h"

using namespace fixture;

namespace {
// Stored rows of the test cell (topBlank 2, bottomBlank 1): single-pixel runs,
// runs at both edges, an empty row and a full row.
const std::vector<std::string> kArt = {
    "..AB.CDEF..G",
    "H..........I",
    "............",
    "JKLMNOPQRSTU",
    ".V.W.XY.....",
};
// The cell is kTop + 5 stored rows + kBottom = 8 rows high, and stored row k lands at y + kTop +
// k.
constexpr int kTop = 2, kBottom = 1;

using Combine = std::function<Pixel(Pixel d, Pixel s, bool edge)>;

// Pairs a drawing call with the per-pixel combine Reference applies. The combine gets the
// destination, the source colour and whether the pixel is the first or last visible pixel of its
// run.
struct Mode {
  const char* name;
  std::function<void(const CV12HF&, const Surface&, const Surface&, int, int, int)> draw;
  Combine combine;
};


// An arbitrary 15-bit mapping, so remapped pixels differ from their inputs; for example, 1 maps to
// 38.
Pixel Table(Pixel d) { return static_cast<Pixel>((d * 31u + 7) & 0x7FFF); }

std::vector<Mode> Modes() {
  // Each combine states what its call must compute. Alpha 0.8 keeps 204 of 256 for the source (0.8
  // × 256 = 204.8, truncated), alpha 0 keeps the destination and alpha 1 copies the source.
  return {
      {"cell", [](auto& s, auto& d, auto& c, int x, int y, int i) { DrawCell(s, d, c, x, y, i); },
       [](Pixel, Pixel s, bool) { return s; }},
      {"soft", [](auto& s, auto& d, auto& c, int x, int y, int i) { DrawCellSoft(s, d, c, x, y, i); },
       [](Pixel d, Pixel s, bool edge) {
         // Soft edges: the first and last visible pixels of a run keep 102 of 256 of the
         // destination, and the pixels between them are copied.
         return edge ? BlendColour(d, red8(s), green8(s), blue8(s), 102) : s;
       }},
      {"alpha 0.8",
       [](auto& s, auto& d, auto& c, int x, int y, int i) { DrawCellAlpha(s, d, c, x, y, i, 0.8f); },
       [](Pixel d, Pixel s, bool) { return BlendColour(s, red8(d), green8(d), blue8(d), 204); }},
      {"alpha 0", [](auto& s, auto& d, auto& c, int x, int y, int i) { DrawCellAlpha(s, d, c, x, y, i, 0); },
       [](Pixel d, Pixel, bool) { return d; }},
      {"alpha 1", [](auto& s, auto& d, auto& c, int x, int y, int i) { DrawCellAlpha(s, d, c, x, y, i, 1); },
       [](Pixel, Pixel s, bool) { return s; }},
      {"add", [](auto& s, auto& d, auto& c, int x, int y, int i) { DrawCellAdd(s, d, c, x, y, i); },
       [](Pixel d, Pixel s, bool) {
         // Red and green add at 8 bits, while blue adds in 5-bit units, so blue cannot gain from
         // the low bits that red8 and green8 carry.
         const uint32_t r = red8(d) + red8(s), g = green8(d) + green8(s), b = (d & 31) + (s & 31);
         // Each sum saturates: red 240 + 240 = 480 becomes 248, then 31 after the shift; blue
         // saturates at 31 directly.
         return static_cast<Pixel>(((r >= 256 ? 248 : r) >> 3) << 10 | ((g >= 256 ? 248 : g) >> 3) << 5 |
                                   (b >= 32 ? 31 : b));
       }},
      {"addbias",
       [](auto& s, auto& d, auto& c, int x, int y, int i) { DrawCellAddBias(s, d, c, x, y, i, -15, 10, 100); },
       [](Pixel d, Pixel s, bool) {
         // Channels are clamped to 0..255 before dropping to 5 bits. The reference subtracts each
         // bias argument, so -15 raises red by 15 and 100 lowers blue by 100.
         auto ch = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)) >> 3; };
         return static_cast<Pixel>(ch(int(red8(d) + red8(s)) + 15) << 10 | ch(int(green8(d) + green8(s)) - 10) << 5 |
                                   ch(int(blue8(d) + blue8(s)) - 100));
       }},
      {"modulate",
       [](auto& s, auto& d, auto& c, int x, int y, int i) { DrawCellModulate(s, d, c, x, y, i, 70, 90, 1); },
       [](Pixel d, Pixel s, bool) {
         auto ch = [](uint32_t d8, uint32_t s8, uint32_t div) {
           // Modulate multiplies at 8 bits and divides by the per-channel argument, so red 200 ×
           // 200 / 70 = 571 saturates to 31. With blue's divisor of 1, any product of 256 or more
           // saturates.
           const uint32_t v = d8 * s8 / div;
           return v >= 256 ? 31u : v >> 3;
         };
         return static_cast<Pixel>(ch(red8(d), red8(s), 70) << 10 | ch(green8(d), green8(s), 90) << 5 |
                                   ch(blue8(d), blue8(s), 1));
       }},
      {"remap",
       [](auto& s, auto& d, auto& c, int x, int y, int i) {
         // Built once for all 32768 15-bit colours, so any destination pixel is a valid index.
         static std::vector<Pixel> table = [] {
           std::vector<Pixel> t(32768);
           for (int p = 0; p < 32768; ++p) t[p] = Table(static_cast<Pixel>(p));
           return t;
         }();
         // The cell serves only as a shape here: the reference ignores the source colour and
         // remaps the destination.
         RemapCellShape(s, d, c, x, y, i, table.data());
       },
       [](Pixel d, Pixel, bool) { return Table(d); }},
  };
}

// What the cell should leave on the canvas: stored row k at destination row
// rowOf(k), each run's visible part combined, its first and last visible
// pixels marked as edges.
void Reference(const CV12HF& sheet, Canvas& canvas, const Surface& clip, int x,
               const std::function<int(int)>& rowOf, const Combine& combine) {
  // Drawing stops at whichever is nearer, the clip's far edge or the canvas edge; the near edges
  // are clamped to 0 in the lines below.
  const int right = std::min(clip.x + clip.width, canvas.surface.width);
  const int bottom = std::min(clip.y + clip.height, canvas.surface.height);
  for (int k = 0; k < static_cast<int>(kArt.size()); ++k) {
    const int y = rowOf(k);
    if (y < std::max(clip.y, 0) || y >= bottom) continue;
    const std::string& line = kArt[k];
    // A run is a maximal stretch of characters other than '.', and each character is its own
    // palette index into palettes555.
    for (int start = 0; start < static_cast<int>(line.size());) {
      if (line[start] == '.') {
        ++start;
        continue;
      }
      int end = start;
      while (end < static_cast<int>(line.size()) && line[end] != '.') ++end;
      // The visible part of the run starts at the latest of its own start, the clip's left edge
      // and column 0. When it is empty, from ≥ to and nothing is drawn.
      const int from = std::max(x + start, std::max(clip.x, 0));
      const int to = std::min(x + end, right);
      for (int col = from; col < to; ++col) {
        const Pixel s = sheet.palettes555[static_cast<uint8_t>(line[col - x])];
        // Edges belong to the visible part, so a cut run gets soft edges at the cut, and a
        // single-pixel run is both its first and last.
        const bool edge = col == from || col == to - 1;
        canvas.at(col, y) = combine(canvas.at(col, y), s, edge);
      }
      start = end;
    }
  }
}

struct Placement {
  int x, y;
  Surface clip;
};

// Five clips by 12 x positions by 9 y positions make 540 placements. They include the cell wholly
// off each side (it is 12 wide and 8 high on a 24 by 16 canvas), a one-column clip, a clip ending
// exactly at the canvas edge and an empty clip.
std::vector<Placement> Placements() {
  std::vector<Placement> out;
  const Surface clips[] = {Clip(0, 0, 24, 16), Clip(3, 4, 9, 3), Clip(5, 0, 1, 16), Clip(8, 5, 16, 11),
                           Clip(0, 0, 0, 0)};
  for (const Surface& clip : clips)
    for (int x : {-12, -11, -6, -2, 0, 3, 5, 7, 11, 13, 23, 24})
      for (int y : {-7, -5, -3, 0, 2, 4, 9, 12, 15}) out.push_back({x, y, clip});
  return out;
}

class CellDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sheet holds one cell built from kArt; a failed load stops the test before any drawing.
    ASSERT_EQ(LoadV12Bytes(V12File({ArtCell(kArt, kTop, kBottom)}), sheet, "art.v12"), 0);
  }
  CV12HF sheet;
};
}  // namespace

TEST_F(CellDrawTest, EveryCombineMatchesTheReferenceAtEveryPlacement) {
  const int height = kTop + static_cast<int>(kArt.size()) + kBottom;
  for (const Mode& mode : Modes()) {
    for (const Placement& p : Placements()) {
      // Both canvases get the same starting pattern, so any difference comes from the drawing.
      Canvas got(24, 16), want(24, 16);
      got.Pattern();
      want.Pattern();
      mode.draw(sheet, got.surface, p.clip, p.x, p.y, 0);
      Reference(sheet, want, p.clip, p.x, [&](int k) { return p.y + kTop + k; }, mode.combine);
      ASSERT_EQ(got.pixels, want.pixels) << mode.name << " at " << p.x << "," << p.y << " clip "
                                         << p.clip.x << "," << p.clip.y << " " << p.clip.width << "x"
                                         << p.clip.height;
    }
    (void)height;
  }
}

TEST_F(CellDrawTest, MirroredWalksDrawUpsideDownInTheCellsBox) {
  const int height = kTop + static_cast<int>(kArt.size()) + kBottom;
  // The mirrored forms reuse the soft combine (Modes()[1]) and the alpha 0.8 combine (Modes()[2]).
  const Mode mirrored[] = {
      {"mirrored soft",
       [](auto& s, auto& d, auto& c, int x, int y, int i) { DrawCellMirroredSoft(s, d, c, x, y, i); },
       Modes()[1].combine},
      {"mirrored alpha",
       [](auto& s, auto& d, auto& c, int x, int y, int i) { DrawCellMirroredAlpha(s, d, c, x, y, i, 0.8f); },
       Modes()[2].combine},
  };
  for (const Mode& mode : mirrored)
    for (const Placement& p : Placements()) {
      Canvas got(24, 16), want(24, 16);
      got.Pattern();
      want.Pattern();
      mode.draw(sheet, got.surface, p.clip, p.x, p.y, 0);
      // Flipped inside the same 8-row box: stored row 0 lands at y + 5 and row 4 at y + 1, so one
      // blank row sits on top and two below.
      Reference(sheet, want, p.clip, p.x, [&](int k) { return p.y + height - kTop - 1 - k; }, mode.combine);
      ASSERT_EQ(got.pixels, want.pixels) << mode.name << " at " << p.x << "," << p.y;
    }
}

TEST_F(CellDrawTest, RunEndingAtTheClipsLeftEdgeDrawsNothing) {
  // Row 0's run "AB" covers columns 2..3 of the cell; with the cell at x = 0 a
  // clip starting at column 4 must leave the run alone, also for soft edges.
  Canvas canvas(12, 8, 5);
  // The clip is column 4 of row kTop, which holds stored row 0. That pixel is '.', and run "AB"
  // ends at column 3, just left of the clip.
  DrawCellSoft(sheet, canvas.surface, Clip(4, kTop, 1, 1), 0, 0, 0);
  for (Pixel p : canvas.pixels) EXPECT_EQ(p, 5);
}

TEST_F(CellDrawTest, SoftEdgesFallOnTheVisiblePixelsOfACutRun) {
  Canvas canvas(12, 8, 0);
  // "CDEF" spans columns 5..8, the clip keeps 6..7, and both visible pixels are edges, each
  // blended over black.
  DrawCellSoft(sheet, canvas.surface, Clip(6, 0, 2, 8), 0, 0, 0);  // "CDEF" cut to "DE"
  const Pixel d = sheet.palettes555['D'], e = sheet.palettes555['E'];
  EXPECT_EQ(canvas.at(6, kTop), BlendColour(0, red8(d), green8(d), blue8(d), 102));
  EXPECT_EQ(canvas.at(7, kTop), BlendColour(0, red8(e), green8(e), blue8(e), 102));
  EXPECT_NE(canvas.at(6, kTop), d);
}

TEST_F(CellDrawTest, IndexesOutsideTheSheetDrawNothing) {
  Canvas canvas(24, 16, 3);
  // The sheet has only cell 0, so 1, -1 and 1000 are all out of range.
  for (int cell : {1, -1, 1000}) {
    DrawCell(sheet, canvas.surface, canvas.surface, 0, 0, cell);
    DrawCellMirroredSoft(sheet, canvas.surface, canvas.surface, 0, 0, cell);
    DrawCellSqueezed(sheet, canvas.surface, 0, 0, cell);
  }
  for (Pixel p : canvas.pixels) EXPECT_EQ(p, 3);
}

TEST(CellDrawAdd, WhiteOnWhiteStaysWhiteAndZeroBiasEqualsAdd) {
  CV12HF sheet;
  // One row of 256 identical pixels with no blank rows, as wide as the canvases below.
  std::vector<uint8_t> file = V12File({ArtCell({std::string(256, 'x')}, 0, 0)});
  ASSERT_EQ(LoadV12Bytes(file, sheet, "w.v12"), 0);
  Canvas white(256, 1, 0x7FFF), a(256, 1), b(256, 1);
  // Adding anything to full white saturates every channel back to white.
  DrawCellAdd(sheet, white.surface, white.surface, 0, 0, 0);
  for (Pixel p : white.pixels) EXPECT_EQ(p, 0x7FFF);
  a.Pattern();
  b.Pattern();
  DrawCellAdd(sheet, a.surface, a.surface, 0, 0, 0);
  DrawCellAddBias(sheet, b.surface, b.surface, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(a.pixels, b.pixels);
}

namespace {
// Source pixel (c, r) of a squeeze test cell: distinct indexes past '.'.
uint8_t SqueezeIndex(int c, int r) { return static_cast<uint8_t>('/' + (c + 16 * r) % 200); }
}  // namespace

TEST(CellDrawSqueezed, HalvesA16By98CellTo8By49) {
  // Each of the 98 by 16 pixels gets its own index.
  std::vector<std::string> art(98, std::string(16, '.'));
  for (int r = 0; r < 98; ++r)
    for (int c = 0; c < 16; ++c) art[r][c] = static_cast<char>(SqueezeIndex(c, r));
  CV12HF sheet;
  ASSERT_EQ(LoadV12Bytes(V12File({ArtCell(art, 0, 0)}), sheet, "sq.v12"), 0);
  Canvas canvas(12, 60, 0);
  DrawCellSqueezed(sheet, canvas.surface, 2, 3, 0);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 2 && x < 10 && y >= 3 && y < 52;
      // Each destination pixel takes the second pixel of its pair of source columns and rows:
      // destination 2,3 takes source 1,1.
      const Pixel want = inside ? sheet.palettes555[SqueezeIndex(2 * (x - 2) + 1, 2 * (y - 3) + 1)] : 0;
      ASSERT_EQ(canvas.at(x, y), want) << x << "," << y;
    }

  // Hanging off the top-left corner: only what lands inside is written.
  Canvas corner(8, 49, 0);
  // Drawn at -3,-10, canvas pixel 0,0 is squeezed pixel 3,10, which is source 7,21. Canvas pixel
  // 4,38 is squeezed pixel 7,48, which is source 15,97, the cell's last pixel.
  DrawCellSqueezed(sheet, corner.surface, -3, -10, 0);
  EXPECT_EQ(corner.at(0, 0), sheet.palettes555[SqueezeIndex(7, 21)]);
  EXPECT_EQ(corner.at(4, 38), sheet.palettes555[SqueezeIndex(15, 97)]);
  // Squeezed column 8 and squeezed row 49 fall past the 8 by 49 result, so these pixels stay 0.
  EXPECT_EQ(corner.at(5, 0), 0);
  EXPECT_EQ(corner.at(0, 39), 0);
}

TEST(CellDrawSqueezed, LeftoverOfAnOddRunShowsItsLastPixel) {
  // 16 columns: stepX 500. Run "abc" gives b at column 0, then c (remainder
  // 500) once more at column 1; "de" after a skip of 3 lands at column 3.
  std::vector<std::string> art(98, std::string(16, '.'));
  // Output row 0 samples source row 1.
  art[1] = "abc...de........";
  CV12HF sheet;
  ASSERT_EQ(LoadV12Bytes(V12File({ArtCell(art, 0, 0)}), sheet, "odd.v12"), 0);
  Canvas canvas(8, 49, 0);
  DrawCellSqueezed(sheet, canvas.surface, 0, 0, 0);
  const std::vector<Pixel> row(canvas.pixels.begin(), canvas.pixels.begin() + 8);
  const Pixel* pal = sheet.palettes555.data();
  EXPECT_EQ(row, (std::vector<Pixel>{pal['b'], pal['c'], 0, pal['e'], 0, 0, 0, 0}));
}
