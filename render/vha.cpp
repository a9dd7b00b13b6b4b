/*
 * Loads and draws ".vha" sheets, whose cells hold RGB555 pixels themselves and so need no palette.
 * LoadVHABytes checks the whole file through CellRows<2> before taking its bytes. GetVhaCell
 * decodes a cell header through cellOffsets, and DrawVhaCell passes the rows to CellRows<2>::Walk
 * with CopyWords, which copies each run's pixels.
 */
#include "render/vha.h"

#include <bit>
#include <cstring>
#include <string>
#include <utility>

#include "render/cell_rows.h"
#include "render/v12.h"
#include "resources/error_report.h"

void CVHA::Release() {
  data.clear();
  data.shrink_to_fit();
  cellOffsets = nullptr;
  size = 0;
}

// Read from the file bytes rather than kept in a field, so it gives 0 once Release has set size to
// 0.
int CVHA::cellCount() const { return size ? static_cast<int>(Le16(data.data() + 4)) : 0; }

int GetVhaCell(const CVHA& sheet, int index, VhaCell& cell) {
  if (index < 0 || index >= sheet.cellCount()) return -1;
  const uint8_t* c = sheet.data.data() + Le32(sheet.cellOffsets + 4 * index);
  cell.width = static_cast<int>(Le16(c + 4));
  cell.height = static_cast<int>(Le16(c + 6));
  // Unlike ".v12" cells, the blank counts here are 16-bit fields.
  cell.topBlank = static_cast<int>(Le16(c + 8));
  cell.bottomBlank = static_cast<int>(Le16(c + 10));
  cell.rows = CellShape{cell.width, cell.height, cell.topBlank, cell.bottomBlank}.Rows();
  cell.data = c + 16;
  return 0;
}

namespace {

// Stored pixels are little-endian RGB555 words.
struct CopyWords {
  void operator()(Pixel* d, const uint8_t* s, int n) const {
    // On a little-endian host the stored words already match Pixel, so one block copy is enough;
    // otherwise each word is rebuilt byte by byte.
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(d, s, size_t{2} * n);
    } else {
      for (int i = 0; i < n; ++i) d[i] = static_cast<Pixel>(Le16(s + 2 * i));
    }
  }
};
}  // namespace

int LoadVHABytes(std::vector<uint8_t> file, CVHA& sheet, const char* name) {
  const size_t size = file.size();
  if (size < 8) return RefuseImage(name, "shorter than its 8-byte header");
  const uint8_t* base = file.data();
  const uint32_t cellCount = Le16(base + 4);
  // Example: 5 cells need 8 + 20 = 28 bytes before any cell data.
  if (8 + size_t{4} * cellCount > size) return RefuseImage(name, "the cell offsets run past the end of the file");
  const auto shape = [](const uint8_t* c) {
    return CellShape{static_cast<int>(Le16(c + 4)), static_cast<int>(Le16(c + 6)), static_cast<int>(Le16(c + 8)),
                     static_cast<int>(Le16(c + 10))};
  };
  std::string error;
  // The sheet has no palettes, so the palette callback never reports an error.
  if (!CellRows<2>::CheckCells(base, size, cellCount, shape, [](const uint8_t*, uint32_t) { return std::string(); },
                               error))
    return RefuseImage(name, error);
  sheet.Release();
  sheet.data = std::move(file);
  sheet.size = static_cast<uint32_t>(size);
  sheet.cellOffsets = sheet.data.data() + 8;
  return 0;
}

void DrawVhaCell(const CVHA& sheet, const Surface& dst, const Surface& clip, int cell) {
  VhaCell c;
  if (GetVhaCell(sheet, cell, c) != 0) return;
  // Drawn at column 0 and row topBlank, which is the cell's own screen position.
  CellRows<2>::Walk(c.data, c.rows, c.width, dst, clip, 0, c.topBlank, 1, CopyWords{});
}
