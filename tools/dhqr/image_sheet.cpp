// dhqr-tool image sheet: every cell of a picture file laid out on one PNG with
// its number above it, over a checkerboard that shows what is transparent.
#include <algorithm>
#include <string>
#include <vector>

#include "render/cell_draw.h"
#include "render/vh.h"
#include "render/vha.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/image_input.h"

namespace {
constexpr int kGap = 4;
constexpr int kLabel = 7;  // digit height 5 plus spacing
constexpr int kRowWidth = 1024;
constexpr Pixel kLabelColour = 0x7FE0;  // yellow

// 3 x 5 digits, one row of 3 bits a digit and line.
constexpr uint8_t kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                    {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                    {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

void DrawNumber(const Surface& s, int x, int y, int n) {
  const std::string text = std::to_string(n);
  for (char ch : text) {
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (kDigits[ch - '0'][row] & (4 >> col)) s.pixels[size_t(y + row) * s.width + x + col] = kLabelColour;
    x += 4;
  }
}

struct Slot {
  int width, height;  // the cell's box
  int x = 0, y = 0;   // where the box lands on the sheet
};

int Run(int argc, char** argv) {
  if (argc != 3) return DhqrUsage();
  ImageInput image;
  if (LoadImageInput(argv[1], image) != 0) return kDhqrExitFailure;
  std::vector<Slot> slots;
  if (image.format == ImageFormat::kV12) {
    for (int i = 0; i < image.v12.cellCount(); ++i) {
      V12Cell c;
      GetV12Cell(image.v12, i, c);
      slots.push_back({c.width, c.height});
    }
  } else if (image.format == ImageFormat::kVHA) {
    for (int i = 0; i < image.vha.cellCount(); ++i) {
      VhaCell c;
      GetVhaCell(image.vha, i, c);
      slots.push_back({c.width, c.height});
    }
  } else {
    slots.push_back({image.vh.width, image.vh.height});
  }
  if (slots.empty()) return DhqrFail("%s has no cells", argv[1]);

  // Rows of slots, each slot wide enough for its number.
  int x = kGap, y = kGap, rowHeight = 0, sheetWidth = 1;
  for (size_t i = 0; i < slots.size(); ++i) {
    const int w = std::max(slots[i].width, 4 * static_cast<int>(std::to_string(i).size()));
    if (x > kGap && x + w + kGap > kRowWidth) x = kGap, y += rowHeight + kGap, rowHeight = 0;
    slots[i].x = x, slots[i].y = y + kLabel;
    x += w + kGap;
    rowHeight = std::max(rowHeight, kLabel + slots[i].height);
    sheetWidth = std::max(sheetWidth, x);
  }
  const int sheetHeight = y + rowHeight + kGap;
  if (int64_t{sheetWidth} * sheetHeight > (int64_t{1} << 26)) return DhqrFail("%s: the sheet would be too large", argv[1]);
  std::vector<Pixel> pixels(size_t(sheetWidth) * sheetHeight, 0x0842);
  const Surface sheet{pixels.data(), 0, 0, sheetWidth, sheetHeight, 2 * sheetWidth};
  for (size_t i = 0; i < slots.size(); ++i) {
    const Slot& s = slots[i];
    DrawNumber(sheet, s.x, s.y - kLabel, static_cast<int>(i));
    for (int yy = 0; yy < s.height; ++yy)
      for (int xx = 0; xx < s.width; ++xx)
        pixels[size_t(s.y + yy) * sheetWidth + s.x + xx] = ((xx >> 3) + (yy >> 3)) & 1 ? 0x2529 : 0x318C;
    const Surface box{nullptr, s.x, s.y, s.width, s.height, 0};
    if (image.format == ImageFormat::kV12) {
      DrawCell(image.v12, sheet, box, s.x, s.y, static_cast<int>(i));
    } else if (image.format == ImageFormat::kVH) {
      DrawPicture(image.vh, sheet, box, s.x, s.y);
    } else {
      // A screen cell draws at its own position: draw it alone, then copy its box.
      std::vector<Pixel> own(size_t(s.width) * s.height);
      for (int yy = 0; yy < s.height; ++yy)
        for (int xx = 0; xx < s.width; ++xx) own[size_t(yy) * s.width + xx] = pixels[size_t(s.y + yy) * sheetWidth + s.x + xx];
      const Surface screen{own.data(), 0, 0, s.width, s.height, 2 * s.width};
      DrawVhaCell(image.vha, screen, screen, static_cast<int>(i));
      for (int yy = 0; yy < s.height; ++yy)
        std::copy_n(own.begin() + static_cast<std::ptrdiff_t>(size_t(yy) * s.width), s.width,
                    pixels.begin() + static_cast<std::ptrdiff_t>(size_t(s.y + yy) * sheetWidth + s.x));
    }
  }
  return WriteCanvas(argv[2], sheet) == 0 ? 0 : kDhqrExitFailure;
}

DhqrRegistrar g_sheet({"image sheet", "FILE OUT.png", "every cell of a picture file laid out with its number", Run});
}  // namespace
