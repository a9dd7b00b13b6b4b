// PNG files as `dhqr-tool image make` reads them (libpng through ReadPng),
// made into a .v12 cell (from the PNG's own palette and from a built one), a
// .vh picture and a .vha cell; whatever is made must load again in the game's
// loaders with the picture's size.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "render/image_encode.h"
#include "render/png_io.h"
#include "render/v12.h"
#include "render/vh.h"
#include "render/vha.h"
#include "resources/error_report.h"
#include "tests/fuzz/fuzz_temp.h"

namespace {
constexpr uint32_t kMaxPixels = 256 * 256;  // far larger pictures only cost time

uint32_t BigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzTempPath path("png-fuzz", ".png");
  SetResourceErrorReporter([](ResourceError, const char*, const char*) {});
  // The header chunk's width and height sit at bytes 16..23.
  if (size >= 24 && uint64_t(BigEndian(data + 16)) * BigEndian(data + 20) > kMaxPixels) return 0;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  PngImage png;
  std::string error;
  if (ReadPng(path.str(), png, error) != 0) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const size_t pixels = size_t(png.width) * png.height;
  if (png.rgba.size() != 4 * pixels || (!png.indexes.empty() && png.indexes.size() != pixels)) __builtin_trap();
  const RgbaPicture picture{png.width, png.height, png.rgba};

  V12Builder sheet;
  sheet.AddPalette(BuildPalette({&picture}));
  if (!png.indexes.empty()) {
    V12Palette own{};
    std::copy(png.palette.begin(), png.palette.begin() + std::min<size_t>(png.palette.size(), own.size()), own.begin());
    sheet.AddPalette(own);
    IndexedPicture indexed{png.width, png.height, png.indexes, {}};
    for (size_t k = 0; k < pixels; ++k) indexed.opaque.push_back(png.rgba[4 * k + 3] >= 128);
    sheet.AddCell(indexed, 1, error);
  }
  const bool made = sheet.AddCell(picture, 0, error) >= 0;
  CV12HF v12;
  if (LoadV12Bytes(sheet.Finish(), v12, "made.v12") != 0 && made) __builtin_trap();

  if (png.width <= 0xFFFF && png.height <= 0xFFFF) {
    const std::vector<Pixel> pixels555 = RgbaTo555(picture);
    PictureVH vh;
    if (LoadVHBytes(EncodeVH(png.width, png.height, pixels555.data()), vh, "made.vh") != 0) __builtin_trap();
  }

  VhaBuilder screen;
  if (screen.AddCell(picture, png.width % 97, -(png.height % 89), error) >= 0) {
    CVHA vha;
    if (LoadVHABytes(screen.Finish(), vha, "made.vha") != 0 || vha.cellCount() != 1) __builtin_trap();
  }
  return 0;
}
