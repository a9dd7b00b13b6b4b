// Loads arbitrary bytes as each picture format and draws every cell that a
// load accepts, with every combine, partly clipped, onto a small surface.
// Whatever the loader lets through must draw without reading outside the file
// or writing outside the surface (AddressSanitizer watches both). The names
// hold printf conversions: an error report must never take a name as its format.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/cell_draw.h"
#include "render/vh.h"
#include "render/vha.h"
#include "resources/error_report.h"

namespace {
constexpr int kW = 48, kH = 40;

void Quiet(ResourceError, const char*, const char*) {}

void DrawAll(const CV12HF& sheet, const Surface& dst, const Surface& clip, int x, int y) {
  static Pixel table[32768];
  for (int i = 0; i < sheet.cellCount(); ++i) {
    DrawCell(sheet, dst, clip, x, y, i);
    DrawCellSoft(sheet, dst, clip, x, y, i);
    DrawCellAlpha(sheet, dst, clip, x, y, i, 0.8f);
    DrawCellAdd(sheet, dst, clip, x, y, i);
    DrawCellAddBias(sheet, dst, clip, x, y, i, -15, 10, 100);
    DrawCellModulate(sheet, dst, clip, x, y, i, 70, 0, 70);
    RemapCellShape(sheet, dst, clip, x, y, i, table);
    DrawCellMirroredSoft(sheet, dst, clip, x, y, i);
    DrawCellMirroredAlpha(sheet, dst, clip, x, y, i, 0.5f);
    DrawCellSqueezed(sheet, dst, x, y, i);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetResourceErrorReporter(Quiet);
  std::vector<Pixel> pixels(kW * kH);
  const Surface dst{pixels.data(), 0, 0, kW, kH, 2 * kW};
  const Surface clip{nullptr, 3, 2, kW - 7, kH - 5, 0};
  const std::vector<uint8_t> bytes(data, data + size);
  const int x = size ? static_cast<int8_t>(data[0]) % 40 : 0;
  const int y = size > 1 ? static_cast<int8_t>(data[1]) % 40 : 0;

  CV12HF sheet;
  if (LoadV12Bytes(bytes, sheet, "fuzz%s%n%d.v12") == 0) DrawAll(sheet, dst, clip, x, y);

  CVHA screen;
  if (LoadVHABytes(bytes, screen, "fuzz%s%n%d.vha") == 0)
    for (int i = 0; i < screen.cellCount(); ++i) DrawVhaCell(screen, dst, clip, i);

  PictureVH picture;
  if (LoadVHBytes(bytes, picture, "fuzz%s%n%d.vh") == 0) DrawPicture(picture, dst, clip, x, y);
  return 0;
}
