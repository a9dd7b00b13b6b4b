// dhqr-tool image info: a picture file's header and cell list as one line of
// JSON.
#include <cstdio>
#include <string>

#include "tools/dhqr/command.h"
#include "tools/dhqr/image_input.h"

namespace {
// Formats one cell as a JSON object. The 160-byte buffer holds the keys plus five ints of up to 11
// characters each, which is about 125 characters at most.
std::string CellJson(int width, int height, int palette, int topBlank, int bottomBlank) {
  char text[160];
  std::snprintf(text, sizeof text,
                "{\"width\": %d, \"height\": %d, \"palette\": %d, \"topBlank\": %d, \"bottomBlank\": %d}",
                width, height, palette, topBlank, bottomBlank);
  return text;
}

// A .vh picture has no cells, so only its size is printed. For .v12 and .vha, the JSON of each
// cell is joined into one array along with the palette count, which stays 0 for .vha.
int Run(int argc, char** argv) {
  if (argc != 2) return DhqrUsage();
  ImageInput image;
  if (LoadImageInput(argv[1], image) != 0) return kDhqrExitFailure;
  if (image.format == ImageFormat::kVH) {
    std::printf("{\"format\": \"vh\", \"width\": %d, \"height\": %d}\n", image.vh.width, image.vh.height);
    return 0;
  }
  std::string cells;
  int palettes = 0;
  if (image.format == ImageFormat::kV12) {
    palettes = image.v12.paletteCount();
    for (int i = 0; i < image.v12.cellCount(); ++i) {
      V12Cell c;
      GetV12Cell(image.v12, i, c);
      // The separator is empty before the first cell, giving output like [{...}, {...}].
      cells += (i ? ", " : "") + CellJson(c.width, c.height, c.palette, c.topBlank, c.bottomBlank);
    }
  } else {
    // Screen cells have no palette.
    for (int i = 0; i < image.vha.cellCount(); ++i) {
      VhaCell c;
      GetVhaCell(image.vha, i, c);
      cells += (i ? ", " : "") + CellJson(c.width, c.height, 0, c.topBlank, c.bottomBlank);
    }
  }
  // The format name is chosen between v12 and vha only, because .vh has already returned.
  std::printf("{\"format\": \"%s\", \"palettes\": %d, \"cells\": [%s]}\n",
              image.format == ImageFormat::kV12 ? "v12" : "vha", palettes, cells.c_str());
  return 0;
}

DhqrRegistrar g_info({"image info", "FILE",
                      "a .v12/.vh/.vha picture's header and cells as one line of JSON (FILE or A.LE7:PATH)", Run});
}  // namespace
