// Building ".v12", ".vh" and ".vha" files from pictures (the data builder and
// `dhqr-tool image make`). Every output loads with LoadV12Bytes / LoadVHBytes
// / LoadVHABytes and draws back the pictures' opaque pixels exactly (V12
// colours as the palettes round them to RGB555).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/surface.h"

// One picture to become a cell. A pixel is transparent when its alpha is below
// 128 (RGBA), or when `opaque` is given and holds 0 for it (indexed).
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // 4 bytes a pixel
};
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indexes;  // one palette index a pixel
  std::vector<uint8_t> opaque;   // empty: every pixel opaque
};

using V12Palette = std::array<uint8_t, 768>;  // 256 x red, green, blue

// A palette of at most 256 colours for the opaque pixels of all pictures: the
// exact colours when there are few enough, else a median-cut reduction. Unused
// entries are black.
V12Palette BuildPalette(const std::vector<const RgbaPicture*>& pictures);

// Collects palettes and cells, then writes the sheet. Cells keep the order in
// which they are added. Transparent pixels become skips; fully transparent
// rows at the top and bottom are counted as topBlank / bottomBlank (up to 255
// each, any more are stored as empty rows).
class V12Builder {
 public:
  // Returns the palette's index.
  int AddPalette(const V12Palette& palette);
  // Returns the cell's index, or -1 (with error) for a bad size or palette.
  int AddCell(const IndexedPicture& picture, int palette, std::string& error);
  // Maps each opaque pixel to the nearest colour of the palette.
  int AddCell(const RgbaPicture& picture, int palette, std::string& error);
  // A cell that draws nothing (keeps later cells' numbers).
  int AddEmptyCell(int width, int height);
  int cellCount() const { return static_cast<int>(cells_.size()); }
  std::vector<uint8_t> Finish() const;

 private:
  std::vector<V12Palette> palettes_;
  std::vector<std::vector<uint8_t>> cells_;  // each cell's bytes, header included
};

// A ".vh" file of width x height RGB555 pixels.
std::vector<uint8_t> EncodeVH(int width, int height, const Pixel* pixels);
// RGB8 to RGB555 for pictures (rounded like the palettes).
std::vector<Pixel> RgbaTo555(const RgbaPicture& picture);

// Cells in screen coordinates: the picture's pixel (0, 0) lies at screen
// (left, top); transparent pixels become skips.
class VhaBuilder {
 public:
  int AddCell(const RgbaPicture& picture, int left, int top, std::string& error);
  int cellCount() const { return static_cast<int>(cells_.size()); }
  std::vector<uint8_t> Finish() const;

 private:
  std::vector<std::vector<uint8_t>> cells_;
};
