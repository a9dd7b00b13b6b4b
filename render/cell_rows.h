// The run-length rows shared by ".v12" cells (1-byte palette indexes, row
// counts in bytes) and ".vha" cells (2-byte pixels, row counts in words): the
// load-time check and the one clipping walk every cell operation uses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "render/surface.h"
#include "render/v12.h"
#include "resources/error_report.h"

// A cell header's sizes, as each format stores them.
// Reports a sheet refused at load as damaged; returns -1 for the loader to pass on.
inline int RefuseImage(const char* name, const std::string& what) {
  ReportResourceError(ResourceError::kCorrupt, "", "%s: damaged image: %s", name, what.c_str());
  return -1;
}

struct CellShape {
  int width, height, topBlank, bottomBlank;
  // Stored rows; height == topBlank is an empty cell whatever bottomBlank says.
  int Rows() const { return height == topBlank ? 0 : height - topBlank - bottomBlank; }
};

// kPixelBytes: bytes a stored pixel; also the unit of the row's count field.
template <int kPixelBytes>
struct CellRows {
  static const uint8_t* RowEnd(const uint8_t* row) { return row + 2 + kPixelBytes * Le16(row); }

  // Checks `rows` stored rows starting at `at` against `limit`, the end of the
  // cell's bytes: every row inside them, a well-formed skip / run / skip
  // sequence that uses up exactly the row's count, and every run inside the
  // cell's width.
  // Counts the runs in `runs`; false with a message in error.
  static bool Check(const uint8_t* at, const uint8_t* limit, int rows, int width,
                              uint32_t& runs, std::string& error) {
    runs = 0;
    for (int r = 0; r < rows; ++r) {
      if (limit - at < 2) return Fail(error, r, "runs past the end of the cell's bytes");
      const uint8_t* end = RowEnd(at);
      if (end > limit) return Fail(error, r, "runs past the end of the cell's bytes");
      const uint8_t* p = at + 2;
      if (p != end) {
        if (end - p < 2) return Fail(error, r, "has no room for its first skip");
        uint32_t pos = Le16(p);
        p += 2;
        while (p != end) {
          if (end - p < 2) return Fail(error, r, "ends inside a run length");
          const uint32_t length = Le16(p);
          p += 2;
          if (static_cast<uint32_t>(end - p) < length * kPixelBytes + 2)
            return Fail(error, r, "has a run longer than its bytes");
          if (pos + length > static_cast<uint32_t>(width))
            return Fail(error, r, "has a run outside the cell's width");
          p += length * kPixelBytes;
          pos += length + Le16(p);
          p += 2;
          ++runs;
        }
      }
      at = end;
    }
    return true;
  }

  // Checks every cell of a sheet of cellCount cells whose u32 offsets start at
  // byte 8: its 16-byte header and its stored rows must lie inside the file
  // and end before the next cell starts (so a height that claims more rows than
  // were written is caught). shape(cell) reads a header; extra(cell, runs)
  // returns a message for a cell the format refuses, or "". False with error.
  template <class Shape, class Extra>
  static bool CheckCells(const uint8_t* base, size_t size, uint32_t cellCount, const Shape& shape,
                         const Extra& extra, std::string& error) {
    std::vector<uint32_t> starts(cellCount);
    for (uint32_t i = 0; i < cellCount; ++i) starts[i] = Le32(base + 8 + 4 * i);
    std::sort(starts.begin(), starts.end());
    for (uint32_t i = 0; i < cellCount; ++i) {
      const std::string cell = "cell " + std::to_string(i);
      const uint32_t offset = Le32(base + 8 + 4 * i);
      const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
      // The next cell's offset bounds this one only where it lies inside the
      // file; a bogus offset past the end must not stretch this cell.
      const size_t end = next == starts.end() ? size : std::min<size_t>(*next, size);
      if (offset > size || end - offset < 16) {
        error = cell + (offset > size || size - offset < 16 ? " lies outside the file" : " overlaps the next cell");
        return false;
      }
      const uint8_t* c = base + offset;
      const CellShape s = shape(c);
      if (s.Rows() < 0) {
        error = cell + ": its blank rows exceed its height";
        return false;
      }
      uint32_t runs = 0;
      std::string problem;
      if (!Check(c + 16, base + end, s.Rows(), s.width, runs, problem) || !(problem = extra(c, runs)).empty()) {
        error = cell + ": " + problem;
        return false;
      }
    }
    return true;
  }

  // Draws stored rows through paint(Pixel* d, const uint8_t* s, int n), called
  // once per visible part of a run (n > 0, s at its first visible pixel).
  // Stored row k lands on destination row firstY + step * k (step 1, or -1 for
  // an upside-down cell) and column x + its cell column; only what lies
  // inside clip is touched.
  template <class Paint>
  static void Walk(const uint8_t* row, int rows, int width, const Surface& dst,
                   const Surface& clip, int64_t x, int64_t firstY, int step, const Paint& paint) {
    const int64_t clipRight = int64_t{clip.x} + clip.width;
    const int64_t clipBottom = int64_t{clip.y} + clip.height;
    if (rows <= 0 || x + width <= clip.x || x >= clipRight) return;
    int64_t kBegin, kEnd;
    if (step > 0) {
      kBegin = clip.y - firstY;
      kEnd = clipBottom - firstY;
    } else {
      kBegin = firstY - clipBottom + 1;
      kEnd = firstY - clip.y + 1;
    }
    kBegin = std::max<int64_t>(kBegin, 0);
    kEnd = std::min<int64_t>(kEnd, rows);
    if (kBegin >= kEnd) return;
    const int left = static_cast<int>(std::max<int64_t>(0, clip.x - x));
    const int right = static_cast<int>(std::min<int64_t>(width, clipRight - x));
    for (int64_t k = 0; k < kBegin; ++k) row = RowEnd(row);
    for (int64_t k = kBegin; k < kEnd; ++k) {
      const uint8_t* end = RowEnd(row);
      const int64_t line = (firstY + step * k) * dst.width + x;
      const uint8_t* p = row + 2;
      if (p != end) {
        int pos = static_cast<int>(Le16(p));
        p += 2;
        while (pos < right && p != end) {
          const int length = static_cast<int>(Le16(p));
          p += 2;
          const int visibleEnd = pos + std::min(length, right - pos);
          const int from = std::max(pos, left);
          if (visibleEnd > from)
            paint(dst.pixels + (line + from), p + (from - pos) * kPixelBytes, visibleEnd - from);
          p += length * kPixelBytes;
          pos += length;
          if (pos >= right) break;
          pos += static_cast<int>(Le16(p));
          p += 2;
        }
      }
      row = end;
    }
  }

 private:
  static bool Fail(std::string& error, int row, const char* what) {
    error = "stored row " + std::to_string(row) + " " + what;
    return false;
  }
};
