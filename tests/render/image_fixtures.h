// Hand-made image files for the image and cell-drawing tests: raw bytes, so a
// test can also damage them on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "render/surface.h"

namespace fixture {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// One stored row: the first skip, then each run's pixels and the skip after it.
using Runs = std::vector<std::pair<std::vector<uint8_t>, int>>;
inline std::vector<uint8_t> V12Row(int firstSkip, const Runs& runs) {
  std::vector<uint8_t> body;
  if (firstSkip >= 0) Put16(body, firstSkip);
  for (const auto& [pixels, skip] : runs) {
    Put16(body, static_cast<uint32_t>(pixels.size()));
    body.insert(body.end(), pixels.begin(), pixels.end());
    Put16(body, skip);
  }
  std::vector<uint8_t> row;
  Put16(row, static_cast<uint32_t>(body.size()));
  row.insert(row.end(), body.begin(), body.end());
  return row;
}
inline std::vector<uint8_t> EmptyRow() { return {0, 0}; }

struct Cell {
  int width, height, palette, topBlank, bottomBlank;
  std::vector<std::vector<uint8_t>> rows;
};

// A cell drawn as text: one string per stored row, '.' transparent, any other
// character the palette index of its code. Every maximal opaque span is a run.
inline Cell ArtCell(const std::vector<std::string>& art, int topBlank, int bottomBlank) {
  Cell cell{static_cast<int>(art[0].size()), topBlank + static_cast<int>(art.size()) + bottomBlank, 0,
            topBlank, bottomBlank, {}};
  for (const std::string& line : art) {
    const int w = static_cast<int>(line.size());
    int col = 0;
    while (col < w && line[col] == '.') ++col;
    if (col == w) {
      cell.rows.push_back(EmptyRow());
      continue;
    }
    const int first = col;
    Runs runs;
    while (col < w) {
      std::vector<uint8_t> pixels;
      while (col < w && line[col] != '.') pixels.push_back(static_cast<uint8_t>(line[col++]));
      int skip = 0;
      while (col < w && line[col] == '.') ++col, ++skip;
      runs.push_back({pixels, skip});
    }
    cell.rows.push_back(V12Row(first, runs));
  }
  return cell;
}

// Palette entry i of every test palette: distinct, lit colours.
inline void PaletteEntry(int palette, int i, uint8_t rgb[3]) {
  rgb[0] = static_cast<uint8_t>(i);
  rgb[1] = static_cast<uint8_t>(255 - i);
  rgb[2] = static_cast<uint8_t>((i * 7 + palette * 64) & 255);
}

inline std::vector<uint8_t> V12File(const std::vector<Cell>& cells, int palettes = 1) {
  std::vector<uint8_t> out = {'t', 'e', 's', 't'};
  Put16(out, palettes);
  Put16(out, static_cast<uint32_t>(cells.size()));
  std::vector<std::vector<uint8_t>> bodies;
  for (const Cell& c : cells) {
    std::vector<uint8_t> b(16, 0);
    b[4] = c.width & 255, b[5] = c.width >> 8, b[6] = c.height & 255, b[7] = c.height >> 8;
    b[8] = c.palette & 255, b[9] = c.palette >> 8;
    b[11] = static_cast<uint8_t>(c.topBlank);
    b[12] = static_cast<uint8_t>(c.bottomBlank);
    for (const auto& row : c.rows) b.insert(b.end(), row.begin(), row.end());
    bodies.push_back(std::move(b));
  }
  size_t offset = 8 + 4 * cells.size() + 768 * size_t(palettes);
  for (const auto& b : bodies) {
    Put16(out, offset & 0xFFFF);
    Put16(out, static_cast<uint32_t>(offset >> 16));
    offset += b.size();
  }
  for (int p = 0; p < palettes; ++p)
    for (int i = 0; i < 256; ++i) {
      uint8_t rgb[3];
      PaletteEntry(p, i, rgb);
      out.insert(out.end(), rgb, rgb + 3);
    }
  for (const auto& b : bodies) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// A w x h surface of its own pixels, every pixel `fill` unless a pattern is
// asked for (distinct values, so a wrong write shows).
struct Canvas {
  Canvas(int w, int h, Pixel fill = 0) : pixels(size_t(w) * h, fill), surface{nullptr, 0, 0, w, h, 2 * w} {
    surface.pixels = pixels.data();
  }
  Canvas(const Canvas&) = delete;
  void Pattern() {
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<Pixel>((i * 2654435761u >> 7) & 0x7FFF);
  }
  Pixel& at(int x, int y) { return pixels[size_t(y) * surface.width + x]; }
  std::vector<Pixel> pixels;
  Surface surface;
};

inline Surface Clip(int x, int y, int w, int h) { return {nullptr, x, y, w, h, 0}; }

}  // namespace fixture
