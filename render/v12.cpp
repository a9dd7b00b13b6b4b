/*
 * Loads ".v12" sheets and reads cell headers out of them. LoadV12Bytes checks the header, offset
 * table, palettes and cells, converts every palette to RGB555, and only then moves the bytes into
 * the sheet and sets pointers into the vector the sheet now owns. GetV12Cell then reads a cell's
 * header through cellOffsets and relies on those load-time checks for its bounds.
 */
#include "render/v12.h"

#include <string>
#include <utility>

#include "render/cell_rows.h"
#include "resources/error_report.h"

void CV12::Release() {
  data.clear();
  // shrink_to_fit gives back the file's memory, not just its length; size 0 makes paletteCount and
  // cellCount report 0.
  data.shrink_to_fit();
  cellOffsets = nullptr;
  palettes = nullptr;
  size = 0;
}

void CV12HF::Release() {
  CV12::Release();
  palettes555.clear();
  palettes555.shrink_to_fit();
}

int GetV12Cell(const CV12& sheet, int index, V12Cell& cell) {
  if (index < 0 || index >= sheet.cellCount()) return -1;
  // Table entries are positions from the start of the file, not from the start of the table.
  const uint8_t* c = sheet.data.data() + Le32(sheet.cellOffsets + 4 * index);
  cell.width = static_cast<int>(Le16(c + 4));
  cell.height = static_cast<int>(Le16(c + 6));
  cell.palette = static_cast<int>(Le16(c + 8));
  cell.topBlank = c[11];
  cell.bottomBlank = c[12];
  cell.rows = CellShape{cell.width, cell.height, cell.topBlank, cell.bottomBlank}.Rows();
  cell.data = c + 16;
  return 0;
}


int LoadV12Bytes(std::vector<uint8_t> file, CV12HF& sheet, const char* name) {
  const size_t size = file.size();
  if (size < 8) return RefuseImage(name, "shorter than its 8-byte header");
  const uint8_t* base = file.data();
  const uint32_t paletteCount = Le16(base + 4);
  const uint32_t cellCount = Le16(base + 6);
  // Example: 3 cells and 2 palettes put palettesAt at 8 + 12 = 20, so the file needs at least 20 +
  // 1536 = 1556 bytes.
  const size_t palettesAt = 8 + size_t{4} * cellCount;
  if (palettesAt + size_t{768} * paletteCount > size)
    return RefuseImage(name, "the cell offsets and palettes run past the end of the file");
  const auto shape = [](const uint8_t* c) {
    return CellShape{static_cast<int>(Le16(c + 4)), static_cast<int>(Le16(c + 6)), c[11], c[12]};
  };
  const auto palette = [&](const uint8_t* c, uint32_t runs) {
    // Only a cell that has runs is tested, so an empty cell may name any palette number.
    return runs > 0 && Le16(c + 8) >= paletteCount ? "palette " + std::to_string(Le16(c + 8)) + " does not exist"
                                                   : std::string();
  };
  std::string error;
  if (!CellRows<1>::CheckCells(base, size, cellCount, shape, palette, error)) return RefuseImage(name, error);

  std::vector<Pixel> converted(size_t{256} * paletteCount);
  for (size_t i = 0; i < converted.size(); ++i) {
    const uint8_t* rgb = base + palettesAt + 3 * i;
    converted[i] = Rgb8To555(rgb[0], rgb[1], rgb[2]);
  }
  // Every check and the conversion come first, so a refused file leaves the sheet as it was.
  sheet.Release();
  sheet.data = std::move(file);
  sheet.size = static_cast<uint32_t>(size);
  sheet.cellOffsets = sheet.data.data() + 8;
  sheet.palettes = sheet.data.data() + palettesAt;
  sheet.palettes555 = std::move(converted);
  return 0;
}
