/*
 * Draws text into cells and packs the collected cells into v12 bytes, with a palette per cell.
 */
#include "tools/databuild/art/sheet_maker.h"

void SheetMaker::Text(Canvas& c, const std::string& text, int x, int y, Align align, const TextStyle& style) {
  std::string error;
  // Only the first failure is kept; drawing goes on.
  if (!DrawText(c, text, x, y, align, style, error) && textError_.empty()) textError_ = error;
}

bool SheetMaker::Finish(std::vector<uint8_t>& out, std::string& error) const {
  if (!textError_.empty()) {
    error = textError_;
    return false;
  }
  V12Builder sheet;
  for (const RgbaPicture& cell : cells_) {
    if (cell.width == 0) {
      // Filler cells become 1 by 1 empty cells, which keeps later indexes in place.
      sheet.AddEmptyCell(1, 1);
      continue;
    }
    const int palette = sheet.AddPalette(BuildPalette({&cell}));
    if (sheet.AddCell(cell, palette, error) < 0) return false;
  }
  out = sheet.Finish();
  return true;
}
