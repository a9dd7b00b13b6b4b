/*
 * Converts a rectangle of a 16-bit frame to packed 8-bit RGB, then either records it as the golden
 * PNG or compares it exactly with the stored PNG. The environment variable alone picks between the
 * two paths. Once the rectangle is converted, every failure except an unreadable golden writes the
 * actual picture to outDir as <stem>.actual.png. A pixel mismatch also writes
 * <stem>.difference.png, so the failure message can name both files.
 */
#include "tests/support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "render/colour.h"
#include "render/png_io.h"

namespace {
// Only the exact value "1" turns rewriting on; an unset, empty or any other value means compare.
bool Rewriting() {
  const char* v = std::getenv("DH_UPDATE_GOLDEN");
  return v && std::string(v) == "1";
}

// Reads rows area.y to area.y+height-1 at y*stride+x, so the area must lie inside the frame; the
// result has 3 bytes a pixel and no row padding.
std::vector<uint8_t> ToRgb(const uint16_t* pixels, int stride, const Rect& area) {
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(area.width) * area.height * 3);
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) {
      const uint16_t p = pixels[static_cast<size_t>(y) * stride + x];
      rgb.push_back(static_cast<uint8_t>(red8(p)));
      rgb.push_back(static_cast<uint8_t>(green8(p)));
      rgb.push_back(static_cast<uint8_t>(blue8(p)));
    }
  return rgb;
}
}  // namespace

::testing::AssertionResult MatchesGolden(const uint16_t* pixels, int stride, const Rect& area,
                                         const std::string& goldenPath, const std::string& outDir) {
  namespace fs = std::filesystem;
  const std::vector<uint8_t> actual = ToRgb(pixels, stride, area);
  std::string error;
  if (Rewriting()) {
    fs::create_directories(fs::path(goldenPath).parent_path());
    if (WritePng(goldenPath, area.width, area.height, actual.data(), 3, error) != 0)
      return ::testing::AssertionFailure() << "cannot write " << goldenPath << ": " << error;
    return ::testing::AssertionSuccess();
  }
  const std::string stem = fs::path(goldenPath).stem().string();
  // Creates outDir on demand and discards its own write error, so the message still names the path
  // it tried.
  auto writeActual = [&] {
    fs::create_directories(outDir);
    std::string ignored;
    const std::string path = (fs::path(outDir) / (stem + ".actual.png")).string();
    WritePng(path, area.width, area.height, actual.data(), 3, ignored);
    return path;
  };
  // A missing golden is a failure here, not recorded; only the rewrite path creates it.
  if (!fs::exists(goldenPath))
    return ::testing::AssertionFailure() << "no golden picture " << goldenPath << " (actual written to "
                                         << writeActual() << "; DH_UPDATE_GOLDEN=1 records it)";
  PngImage expected;
  if (ReadPng(goldenPath, expected, error) != 0)
    return ::testing::AssertionFailure() << "cannot read " << goldenPath << ": " << error;
  // Checked before the loop, because indexing expected.rgba with the actual picture's size would
  // run past a smaller PNG.
  if (expected.width != area.width || expected.height != area.height)
    return ::testing::AssertionFailure() << goldenPath << " is " << expected.width << " x " << expected.height
                                         << ", the picture " << area.width << " x " << area.height << " (actual written to "
                                         << writeActual() << ")";
  // The box starts inverted (left=width, right=-1), so the first differing pixel sets all four
  // edges.
  int differing = 0, left = area.width, top = area.height, right = -1, bottom = -1;
  std::vector<uint8_t> difference(actual.size());
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      const size_t i = static_cast<size_t>(y) * area.width + x;
      // The expected picture is read at 4 bytes a pixel and the actual at 3; alpha is never
      // compared.
      const uint8_t* e = &expected.rgba[i * 4];
      const uint8_t* a = &actual[i * 3];
      uint8_t* d = &difference[i * 3];
      if (e[0] != a[0] || e[1] != a[1] || e[2] != a[2]) {
        ++differing;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        d[0] = 255, d[1] = 0, d[2] = 0;
      } else {
        // Matching pixels become grey at a quarter of their mean: white gives 765/12 = 63.
        d[0] = d[1] = d[2] = static_cast<uint8_t>((e[0] + e[1] + e[2]) / 12);
      }
    }
  if (differing == 0) return ::testing::AssertionSuccess();
  const std::string actualPath = writeActual();
  const std::string differencePath = (fs::path(outDir) / (stem + ".difference.png")).string();
  // The difference file's write error is not checked; the message names the path regardless.
  WritePng(differencePath, area.width, area.height, difference.data(), 3, error);
  return ::testing::AssertionFailure() << differing << " pixels differ from " << goldenPath << " within (" << left
                                       << ", " << top << ")-(" << right << ", " << bottom << "); actual "
                                       << actualPath << ", difference " << differencePath;
}
