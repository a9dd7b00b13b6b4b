// ".vha" sheets: run-length-coded RGB555 cells laid out in screen coordinates
// (column 0 of a cell is screen column 0, stored row 0 is screen row topBlank).
//
// File layout (little-endian): u16 cellCount at 4, a u32 offset per cell at 8.
// A cell: u16 width at 4, height at 6, topBlank at 8, bottomBlank at 10, then
// height - topBlank - bottomBlank stored rows from byte 16. A row is a u16 word
// count n and n words: a skip, then repeatedly a length L, L pixels and a skip.
#pragma once

#include <cstdint>
#include <vector>

#include "render/surface.h"

class CVHA {
 public:
  CVHA() = default;
  CVHA(const CVHA&) = delete;
  CVHA& operator=(const CVHA&) = delete;
  virtual ~CVHA() = default;

  void Dispose() { Release(); }
  virtual void Release();

  int cellCount() const;

  std::vector<uint8_t> data;
  const uint8_t* cellOffsets = nullptr;  // data + 8
  uint32_t size = 0;
};

struct VhaCell {
  int width;
  int height;
  int topBlank;
  int bottomBlank;
  int rows;             // stored rows, 0 for an empty cell
  const uint8_t* data;  // first stored row
};

// Fills cell and returns 0; -1 when index is outside 0..cellCount-1.
int GetVhaCell(const CVHA& sheet, int index, VhaCell& cell);

// Validates the whole file; see LoadV12Bytes.
int LoadVHABytes(std::vector<uint8_t> file, CVHA& sheet, const char* name);

// Copies the cell opaquely at its own screen position, clipped.
void DrawVhaCell(const CVHA& sheet, const Surface& dst, const Surface& clip, int cell);
