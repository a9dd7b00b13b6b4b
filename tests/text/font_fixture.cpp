/*
 * Builds in-memory ".v12" sheet bytes from cells of palette indexes, and whole text fonts from
 * maps of code to advance, for the text tests. EncodeRow turns one cell row into length-prefixed
 * run records, MakeV12 joins a file header, an offset table, a grey palette and per-cell bodies,
 * and MakeTextFont places each code's block on a 20-pixel grid, loads the sheet through
 * LoadV12Bytes and sets advances through SetUpTextFont.
 */
#include "font_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Low 16 bits, little-endian.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Each opaque run is written as the skip since the previous run's end, its length and its index
// bytes; a trailing skip reaches the width and a 16-bit byte count leads. For width 6 and [-1, 5,
// 5, -1, -1, -1]: skip 1, length 2, bytes 5 5, trailing skip 3, so 8 run bytes behind the count 8.
// A row with no opaque pixel is the count 0 alone.
std::vector<uint8_t> EncodeRow(const FixtureCell& cell, int row) {
  std::vector<uint8_t> runs;
  int column = 0;
  int lastEnd = 0;
  bool any = false;
  while (column < cell.width) {
    if (cell.pixels[row * cell.width + column] < 0) {
      ++column;
      continue;
    }
    int end = column;
    while (end < cell.width && cell.pixels[row * cell.width + end] >= 0) ++end;
    Put16(runs, static_cast<uint32_t>(column - lastEnd));  // skip before this run
    Put16(runs, static_cast<uint32_t>(end - column));
    for (int c = column; c < end; ++c) runs.push_back(static_cast<uint8_t>(cell.pixels[row * cell.width + c]));
    lastEnd = column = end;
    any = true;
  }
  std::vector<uint8_t> out;
  if (!any) {
    Put16(out, 0);
    return out;
  }
  Put16(runs, static_cast<uint32_t>(cell.width - lastEnd));
  Put16(out, static_cast<uint32_t>(runs.size()));
  out.insert(out.end(), runs.begin(), runs.end());
  return out;
}

}  // namespace

// Each body is a 16-byte header (width at bytes 4-5, height including topBlank at 6-7, topBlank at
// 11) followed by only the cell's own rows; the blank rows above are not encoded.
std::vector<uint8_t> MakeV12(const std::vector<FixtureCell>& cells) {
  std::vector<std::vector<uint8_t>> bodies;
  for (const FixtureCell& cell : cells) {
    std::vector<uint8_t> body(16, 0);
    body[4] = static_cast<uint8_t>(cell.width);
    body[5] = static_cast<uint8_t>(cell.width >> 8);
    const int height = cell.height + cell.topBlank;
    body[6] = static_cast<uint8_t>(height);
    body[7] = static_cast<uint8_t>(height >> 8);
    body[11] = static_cast<uint8_t>(cell.topBlank);
    for (int r = 0; r < cell.height; ++r) {
      const auto row = EncodeRow(cell, r);
      body.insert(body.end(), row.begin(), row.end());
    }
    bodies.push_back(std::move(body));
  }
  std::vector<uint8_t> file(8, 0);
  file[4] = 1;
  file[6] = static_cast<uint8_t>(cells.size());
  file[7] = static_cast<uint8_t>(cells.size() >> 8);
  // First body offset: 8 header bytes, 4 per offset entry and 768 palette bytes; two cells give
  // 784.
  uint32_t offset = static_cast<uint32_t>(8 + 4 * cells.size() + 768);
  for (const auto& body : bodies) {
    for (int b = 0; b < 4; ++b) file.push_back(static_cast<uint8_t>(offset >> (8 * b)));
    offset += static_cast<uint32_t>(body.size());
  }
  // 256 entries of three equal bytes, so index i is grey level i.
  for (int i = 0; i < 256; ++i) file.insert(file.end(), 3, static_cast<uint8_t>(i));
  for (const auto& body : bodies) file.insert(file.end(), body.begin(), body.end());
  return file;
}

FixtureCell BlockCell(int width, int height, int inkWidth, int inkHeight, int index) {
  FixtureCell cell{width, height, std::vector<int>(static_cast<size_t>(width * height), -1), 0};
  for (int y = 0; y < inkHeight; ++y)
    for (int x = 0; x < inkWidth; ++x) cell.pixels[y * width + x] = index;
  return cell;
}

// A code's grid column is code / 1500 and its row code % 1500: 'A' (65) lands at column 0, row 65,
// and 0x4081 (16513) at column 11, row 13. The grid has at least one column and two rows.
void MakeTextFont(TextFont& font, const std::map<int, int>& advance, bool oneCell) {
  int columns = 1;
  int rows = 2;
  for (const auto& [code, width] : advance) {
    columns = std::max(columns, code / 1500 + 1);
    rows = std::max(rows, code % 1500 + 1);
  }
  // Either one cell holding the whole grid, or cell r holding grid row r.
  std::vector<FixtureCell> cells;
  if (oneCell)
    cells.push_back(BlockCell(20 * columns, 20 * rows, 0, 0, 0));
  else
    cells.assign(static_cast<size_t>(rows), BlockCell(20 * columns, 20, 0, 0, 0));
  for (const auto& [code, width] : advance) {
    // In a sheet of rows, cell r holds grid row r, so the glyph's y offset inside it is 0.
    FixtureCell& cell = cells[oneCell ? 0 : code % 1500];
    const int x0 = 20 * (code / 1500);
    const int y0 = oneCell ? 20 * (code % 1500) : 0;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < std::clamp(width, 1, 20); ++x) cell.pixels[(y0 + y) * cell.width + x0 + x] = 255;
  }
  ASSERT_EQ(LoadV12Bytes(MakeV12(cells), font.sheet, "fixture font"), 0);
  std::vector<uint8_t> pff(kPffSize, 0);
  // Each code indexes the pff table directly, so it must be below kPffSize.
  for (const auto& [code, width] : advance) pff[code] = static_cast<uint8_t>(width);
  ASSERT_EQ(SetUpTextFont(font, pff.data(), pff.size()), 0);
}

// The Surface points into `pixels`, which must stay alive and unresized while the surface is used.
Surface MakeSurface(std::vector<Pixel>& pixels, int width, int height, Pixel fill) {
  pixels.assign(static_cast<size_t>(width * height), fill);
  return Surface{pixels.data(), 0, 0, width, height, width * 2};
}
