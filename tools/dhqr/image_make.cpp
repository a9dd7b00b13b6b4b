// dhqr-tool image make: builds a .v12, .vh or .vha file from PNG pictures.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "render/image_encode.h"
#include "render/png_io.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/image_input.h"
#include "tools/dhqr/output_file.h"

namespace {
// Prints the message as one line through DhqrFail and returns its status, 1.
int Fail(const std::string& message) { return DhqrFail("%s", message.c_str()); }

// Reads a PNG and sets picture from its width, height and RGBA bytes. A read error is printed and
// gives 1.
int ReadPicture(const std::string& path, PngImage& png, RgbaPicture& picture) {
  std::string error;
  if (ReadPng(path, png, error) != 0) return Fail(error);
  picture = {png.width, png.height, png.rgba};
  return 0;
}

// Inputs are PNG files, or "empty:WxH" for a filler cell that draws nothing.
// Palette PNGs that all share one palette keep it and their indexes; anything
// else gets one palette built from all the pictures.
int MakeV12(const char* out, int count, char** inputs) {
  // Per-input state by index: the PNG and its picture, or a filler size in emptyW and emptyH,
  // which stay -1 for a file.
  std::vector<PngImage> pngs(count);
  std::vector<RgbaPicture> pictures(count);
  std::vector<int> emptyW(count, -1), emptyH(count, -1);
  for (int i = 0; i < count; ++i) {
    char extra;
    // Exactly two conversions means the text matched empty:WxH with nothing after it.
    // "empty:8x8px" scans three and is read as a file name instead.
    if (std::sscanf(inputs[i], "empty:%dx%d%c", &emptyW[i], &emptyH[i], &extra) == 2) continue;
    // sscanf may have filled emptyW before failing, so it is reset to mark this input as a file.
    emptyW[i] = -1;
    if (ReadPicture(inputs[i], pngs[i], pictures[i]) != 0) return kDhqrExitFailure;
  }
  // The palette counts as shared only if every picture is a palette PNG and each palette equals
  // the one before it. Filler cells are left out of both this check and the built palette.
  bool sharedPalette = true;
  const std::vector<uint8_t>* palette = nullptr;
  std::vector<const RgbaPicture*> all;
  for (int i = 0; i < count; ++i) {
    if (emptyW[i] >= 0) continue;
    all.push_back(&pictures[i]);
    if (pngs[i].indexes.empty() || (palette && pngs[i].palette != *palette)) sharedPalette = false;
    // Comparing only with the previous palette is enough, because any mismatch clears the flag for
    // good.
    palette = &pngs[i].palette;
  }
  V12Builder builder;
  // With only filler cells, palette stays null and a palette is built from an empty list.
  if (sharedPalette && palette) {
    V12Palette p{};
    std::copy(palette->begin(), palette->end(), p.begin());
    builder.AddPalette(p);
  } else {
    builder.AddPalette(BuildPalette(all));
  }
  std::string error;
  for (int i = 0; i < count; ++i) {
    int made;
    if (emptyW[i] >= 0) {
      made = builder.AddEmptyCell(emptyW[i], emptyH[i]);
    } else if (sharedPalette) {
      IndexedPicture indexed{pngs[i].width, pngs[i].height, pngs[i].indexes, {}};
      // One opacity flag per index: an alpha of 128 or more counts as opaque.
      for (size_t k = 0; k < indexed.indexes.size(); ++k) indexed.opaque.push_back(pngs[i].rgba[4 * k + 3] >= 128);
      // Every cell uses palette 0, the only palette added.
      made = builder.AddCell(indexed, 0, error);
    } else {
      made = builder.AddCell(pictures[i], 0, error);
    }
    if (made < 0) return Fail(std::string(inputs[i]) + ": " + error);
  }
  // More than 65535 cells is refused before anything is written.
  if (builder.cellCount() > 0xFFFF) return Fail("a sheet holds at most 65535 cells");
  return WriteOutputFile(out, builder.Finish()) == 0 ? 0 : kDhqrExitFailure;
}

int MakeVH(const char* out, const char* input) {
  PngImage png;
  RgbaPicture picture;
  if (ReadPicture(input, png, picture) != 0) return kDhqrExitFailure;
  // A width or height above 65535 is refused before encoding.
  if (picture.width > 0xFFFF || picture.height > 0xFFFF) return Fail(std::string(input) + ": too large");
  const std::vector<Pixel> pixels = RgbaTo555(picture);
  return WriteOutputFile(out, EncodeVH(picture.width, picture.height, pixels.data())) == 0 ? 0 : kDhqrExitFailure;
}

// Inputs are PNG[@X,Y]: the picture's top-left corner on the screen (0,0 by default).
int MakeVHA(const char* out, int count, char** inputs) {
  VhaBuilder builder;
  for (int i = 0; i < count; ++i) {
    std::string path = inputs[i];
    int x = 0, y = 0;
    if (const size_t at = path.rfind('@'); at != std::string::npos) {
      char extra;
      if (std::sscanf(path.c_str() + at + 1, "%d,%d%c", &x, &y, &extra) != 2)
        return Fail(std::string(inputs[i]) + ": the position after @ must be X,Y");
      // The position suffix is cut off before the file is read.
      path.resize(at);
    }
    PngImage png;
    RgbaPicture picture;
    if (ReadPicture(path, png, picture) != 0) return kDhqrExitFailure;
    std::string error;
    if (builder.AddCell(picture, x, y, error) < 0) return Fail(std::string(inputs[i]) + ": " + error);
  }
  if (builder.cellCount() > 0xFFFF) return Fail("a sheet holds at most 65535 cells");
  return WriteOutputFile(out, builder.Finish()) == 0 ? 0 : kDhqrExitFailure;
}

// argv is [name, kind, OUT, inputs...], so argc - 3 inputs start at argv + 3. vh takes exactly one
// input, and any other kind or count gives the usage status.
int Run(int argc, char** argv) {
  if (argc < 4) return DhqrUsage();
  const std::string kind = argv[1];
  if (kind == "v12") return MakeV12(argv[2], argc - 3, argv + 3);
  if (kind == "vh" && argc == 4) return MakeVH(argv[2], argv[3]);
  if (kind == "vha") return MakeVHA(argv[2], argc - 3, argv + 3);
  return DhqrUsage();
}

DhqrRegistrar g_make({"image make", "v12|vh|vha OUT INPUT...",
                      "build a picture file from PNGs: v12 cells (PNG or empty:WxH), one vh picture, "
                      "vha screen cells (PNG[@X,Y])",
                      Run});
}  // namespace
