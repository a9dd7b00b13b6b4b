/*
 * Reads, decodes and writes PNG pictures through libpng. ReadPng checks the 8-byte signature, then
 * ReadWithLibpng uses the low-level API, which keeps palette indexes and the PLTE colours beside
 * an RGBA copy. DecodePng and EncodePng use the simplified png_image API on memory, and WritePng
 * encodes to memory before writing the file. Each function returns 0 or -1; on a failed read or
 * decode the image is left empty and error holds a message.
 */
#include "render/png_io.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {
// This is the largest width or height accepted. png_set_user_limits makes libpng reject larger
// headers, and DecodePng checks the same bound itself.
constexpr uint32_t kMaxSide = 16384;

// libpng calls this on an error and then longjmps to the setjmp. It copies the message into the
// caller's 256-byte buffer, which ReadPng reports.
void StoreError(png_structp png, png_const_charp message) {
  auto* text = static_cast<char*>(png_get_error_ptr(png));
  std::snprintf(text, 256, "%s", message);
}
void IgnoreWarning(png_structp, png_const_charp) {}

// All C++ objects live in the caller, so libpng's longjmp skips no destructor.
int ReadWithLibpng(FILE* file, PngImage& image, std::vector<png_bytep>& rows, char* message) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, message, StoreError, IgnoreWarning);
  if (!png) return -1;
  png_infop info = png_create_info_struct(png);
  // On any libpng error, control comes back here with setjmp nonzero. The structs are freed, and
  // ReadPng clears the partly filled image.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return -1;
  }
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_init_io(png, file);
  png_read_info(png, info);
  const int colourType = png_get_color_type(png, info);
  const bool indexed = colourType == PNG_COLOR_TYPE_PALETTE;
  if (indexed) {
    png_set_packing(png);  // one index a byte
  } else {
    // Other colour types are normalised to 8-bit RGBA: low bit depths and tRNS are expanded,
    // 16-bit is cut to 8, grey becomes RGB, and an opaque alpha is added where none exists.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  const size_t pixels = size_t(image.width) * image.height;
  std::vector<uint8_t>& target = indexed ? image.indexes : image.rgba;
  const size_t bytesPerPixel = indexed ? 1 : 4;
  target.assign(pixels * bytesPerPixel, 0);
  rows.resize(image.height);
  // Each row pointer aims into the target vector, so libpng fills it in place. For example, row 2
  // of a 10-pixel-wide RGBA picture starts at byte 80.
  for (int y = 0; y < image.height; ++y) rows[y] = target.data() + y * image.width * bytesPerPixel;
  png_read_image(png, rows.data());
  if (indexed) {
    png_colorp plte = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &plte, &entries);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    image.palette.assign(3 * size_t(entries), 0);
    for (int i = 0; i < entries; ++i) {
      image.palette[3 * i] = plte[i].red;
      image.palette[3 * i + 1] = plte[i].green;
      image.palette[3 * i + 2] = plte[i].blue;
    }
    // Builds the RGBA copy from the palette. Alpha comes from tRNS for indexes below its count,
    // and is 255 otherwise.
    image.rgba.assign(pixels * 4, 0);
    for (size_t i = 0; i < pixels; ++i) {
      const int k = image.indexes[i];
      if (k >= entries) continue;  // an index past the palette reads as transparent black
      std::memcpy(&image.rgba[4 * i], &image.palette[3 * k], 3);
      image.rgba[4 * i + 3] = k < alphaCount ? alphas[k] : 255;
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return 0;
}
}  // namespace

int ReadPng(const std::string& path, PngImage& image, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = path + ": cannot open: " + std::strerror(errno);
    return -1;
  }
  image = PngImage{};
  std::vector<png_bytep> rows;
  char message[256] = "not a PNG picture";
  png_byte signature[8] = {};
  int result = -1;
  if (std::fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0) {
    // Rewinds because libpng is not told the signature was already consumed, so it reads the
    // signature again itself.
    std::rewind(file);
    result = ReadWithLibpng(file, image, rows, message);
  }
  std::fclose(file);
  if (result != 0) {
    image = PngImage{};
    error = path + ": " + message;
  }
  return result;
}

int DecodePng(const uint8_t* bytes, size_t size, PngImage& image, std::string& error) {
  image = PngImage{};
  png_image in;
  std::memset(&in, 0, sizeof in);
  in.version = PNG_IMAGE_VERSION;
  // The size check runs after the header is read. A picture that is too large gets no libpng
  // message, so the error reads "too large".
  bool ok = png_image_begin_read_from_memory(&in, bytes, size) && in.width <= kMaxSide && in.height <= kMaxSide;
  if (ok) {
    in.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(in.width);
    image.height = static_cast<int>(in.height);
    image.rgba.resize(PNG_IMAGE_SIZE(in));
    ok = png_image_finish_read(&in, nullptr, image.rgba.data(), 0, nullptr);
  }
  if (!ok) {
    error = std::string("not a usable PNG picture: ") + (in.message[0] ? in.message : "too large");
    image = PngImage{};
  }
  png_image_free(&in);
  return ok ? 0 : -1;
}

int EncodePng(int width, int height, const uint8_t* pixels, int channels, std::vector<uint8_t>& png,
              std::string& error) {
  png_image out;
  std::memset(&out, 0, sizeof out);
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(width);
  out.height = static_cast<png_uint_32>(height);
  out.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The first call only measures the encoded size. The second writes into a buffer of that size
  // and reports the real length, hence the second resize.
  bool ok = png_image_write_get_memory_size(out, size, 0, pixels, 0, nullptr);
  if (ok) {
    png.resize(size);
    ok = png_image_write_to_memory(&out, png.data(), &size, 0, pixels, 0, nullptr);
    png.resize(size);
  }
  if (!ok) error = std::string("cannot encode PNG: ") + out.message;
  png_image_free(&out);
  return ok ? 0 : -1;
}

int WritePng(const std::string& path, int width, int height, const uint8_t* pixels, int channels,
             std::string& error) {
  std::vector<uint8_t> png;
  if (EncodePng(width, height, pixels, channels, png, error) != 0) return -1;
  FILE* file = std::fopen(path.c_str(), "wb");
  bool ok = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // A failing fclose also counts as a failure, since buffered bytes may not have reached the file.
  if (file && std::fclose(file) != 0) ok = false;
  if (!ok) {
    error = path + ": cannot write: " + std::strerror(errno);
    return -1;
  }
  return 0;
}
