/*
 * Chooses a picture format from the file name's extension, ignoring case, reads the bytes from a
 * file or an archive entry, and hands them to the matching loader. The image commands load with
 * LoadImageInput, draw, and then save with WriteCanvas, which turns RGB555 pixels into 8-bit RGB
 * and writes binary PPM or PNG. ParseInt is the strict integer reader the commands use for their
 * arguments.
 */
#include "tools/dhqr/image_input.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <utility>
#include <vector>

#include "render/colour.h"
#include "render/png_io.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/input_file.h"
#include "tools/dhqr/output_file.h"

namespace {
// Compares the suffix without regard to case, so "A.V12" matches ".v12".
bool EndsWith(const char* text, const char* suffix) {
  const size_t n = std::strlen(text), m = std::strlen(suffix);
  return n >= m && strcasecmp(text + n - m, suffix) == 0;
}
}  // namespace

int LoadImageInput(const char* spec, ImageInput& image) {
  if (EndsWith(spec, ".v12")) {
    image.format = ImageFormat::kV12;
  } else if (EndsWith(spec, ".vha")) {
    image.format = ImageFormat::kVHA;
  } else if (EndsWith(spec, ".vh")) {
    image.format = ImageFormat::kVH;
  } else {
    DhqrFail("%s: not a picture file (the name must end in .v12, .vh or .vha)", spec);
    return -1;
  }
  std::vector<uint8_t> bytes;
  if (ReadInputFile(spec, &bytes) != 0) return -1;
  switch (image.format) {
    case ImageFormat::kV12:
      return LoadV12Bytes(std::move(bytes), image.v12, spec);
    case ImageFormat::kVH:
      return LoadVHBytes(std::move(bytes), image.vh, spec);
    case ImageFormat::kVHA:
      return LoadVHABytes(std::move(bytes), image.vha, spec);
  }
  // Not reached for the three enum values; it gives every path a return value.
  return -1;
}

int WriteCanvas(const char* path, const Surface& canvas) {
  std::vector<uint8_t> rgb;
  // Builds three bytes per pixel, row by row from the top, reading pixels with the width as the
  // row length.
  rgb.reserve(3 * size_t(canvas.width) * canvas.height);
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) {
      const Pixel p = canvas.pixels[size_t(y) * canvas.width + x];
      rgb.push_back(static_cast<uint8_t>(red8(p)));
      rgb.push_back(static_cast<uint8_t>(green8(p)));
      rgb.push_back(static_cast<uint8_t>(blue8(p)));
    }
  std::vector<uint8_t> file;
  if (EndsWith(path, ".ppm")) {
    char header[64];
    // For a 320x240 canvas the header is "P6\n320 240\n255\n", followed directly by the raw RGB
    // bytes.
    const int n = std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", canvas.width, canvas.height);
    file.assign(header, header + n);
    file.insert(file.end(), rgb.begin(), rgb.end());
  } else {
    std::string error;
    if (EncodePng(canvas.width, canvas.height, rgb.data(), 3, file, error) != 0) {
      DhqrFail("%s: %s", path, error.c_str());
      return -1;
    }
  }
  return WriteOutputFile(path, file);
}

bool ParseInt(const char* text, int& value) {
  char* end = nullptr;
  errno = 0;
  // Looks past a sign so that "-0x10" is also seen as hexadecimal; strtol in base 16 accepts the
  // 0x after the sign.
  const char* digits = text + (*text == '-' || *text == '+');
  const bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  const long v = std::strtol(text, &end, hex ? 16 : 10);
  // Rejects text with no digits, trailing characters such as "12a", overflow reported through
  // errno, and values outside the 32-bit int range. "0x7FFFFFFF" passes.
  if (errno != 0 || end == text || *end != '\0' || v < -0x7FFFFFFFL - 1 || v > 0x7FFFFFFFL) return false;
  value = static_cast<int>(v);
  return true;
}
