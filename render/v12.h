// ".v12" sheets: palette-indexed, run-length-coded cells (sprites, fonts,
// window parts). A sheet keeps its whole file and is drawn straight from it;
// only the palettes are converted to RGB555 when it is loaded.
//
// File layout (little-endian): u16 paletteCount at 4, u16 cellCount at 6, a u32
// offset per cell at 8, then the palettes (256 x red, green, blue bytes each).
// A cell: u16 width at 4, u16 height at 6, u16 palette at 8, u8 topBlank at 11,
// u8 bottomBlank at 12, then height - topBlank - bottomBlank stored rows from
// byte 16. A row is a u16 byte count n and n bytes: a u16 first skip, then
// repeatedly u16 length L, L palette indexes and a u16 skip. Skipped columns
// are transparent; every stored index is opaque. height == topBlank is an
// empty cell.
#pragma once

#include <cstdint>
#include <vector>

#include "render/surface.h"

// Little-endian reads from file bytes.
inline uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Palette byte (0..255) to a 5-bit channel, rounded to nearest: 31 from 248 up.
constexpr uint32_t Channel8To5(uint32_t v) { return v >= 248 ? 31 : (v >> 3) + ((v >> 2) & 1); }
constexpr Pixel Rgb8To555(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<Pixel>((Channel8To5(r) << 10) | (Channel8To5(g) << 5) | Channel8To5(b));
}

class CV12 {
 public:
  CV12() = default;
  CV12(const CV12&) = delete;
  CV12& operator=(const CV12&) = delete;
  virtual ~CV12() = default;

  void Dispose() { Release(); }
  virtual void Release();

  int paletteCount() const { return size ? static_cast<int>(Le16(data.data() + 4)) : 0; }
  int cellCount() const { return size ? static_cast<int>(Le16(data.data() + 6)) : 0; }

  std::vector<uint8_t> data;             // the whole file
  const uint8_t* cellOffsets = nullptr;  // data + 8
  const uint8_t* palettes = nullptr;     // raw palettes inside data
  uint32_t size = 0;                     // file size; 0 when empty
};

class CV12HF : public CV12 {
 public:
  void Release() override;
  std::vector<Pixel> palettes555;  // paletteCount x 256 entries
};

// One cell's header, read from a loaded sheet.
struct V12Cell {
  int width;
  int height;
  int palette;
  int topBlank;
  int bottomBlank;
  int rows;             // stored rows: height - topBlank - bottomBlank, 0 for an empty cell
  const uint8_t* data;  // first stored row
};

// Fills cell and returns 0; -1 when index is outside 0..cellCount-1.
int GetV12Cell(const CV12& sheet, int index, V12Cell& cell);

// Calls fn(storedRow, column, const uint8_t* indexes, length) for every run
// of the cell, row by row, left to right. storedRow 0 lies topBlank rows below
// the cell's top.
template <class Fn>
void ForEachV12Run(const V12Cell& cell, Fn&& fn) {
  const uint8_t* row = cell.data;
  for (int r = 0; r < cell.rows; ++r) {
    const uint32_t n = Le16(row);
    const uint8_t* p = row + 2;
    const uint8_t* end = p + n;
    if (n) {
      uint32_t pos = Le16(p);
      p += 2;
      while (p < end) {
        const uint32_t length = Le16(p);
        fn(r, static_cast<int>(pos), p + 2, static_cast<int>(length));
        p += 2 + length;
        pos += length + Le16(p);
        p += 2;
      }
    }
    row = end;
  }
}

// Checks the whole file (header, offsets, every row's bytes and runs) and on
// success releases the sheet, takes the bytes and converts the palettes.
// A damaged file is reported (ReportResourceError, naming `name`) and the
// sheet keeps its previous contents. Returns 0 or -1.
int LoadV12Bytes(std::vector<uint8_t> file, CV12HF& sheet, const char* name);
