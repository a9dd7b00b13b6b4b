// Screen images and the back buffer, kept in software for every backend:
// memory images are RGB555 pixel buffers the game draws into, drawable images
// are what gets uploaded, and the back buffer is what KitFlip hands to the
// backend to show.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_backend.h"

namespace {
// The frame size that every image draw, the back buffer and the screenshot clip against;
// KitBackBuffer reports the same numbers to the backend.
constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 540;

// One image, drawable or memory alike: width x height RGB555 pixels in row order, with row r
// starting at index r * width.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;
};

// Both kinds of image share this map and the handle counter, so either delete call removes either
// kind.
std::map<int, Image> g_images;
int g_nextHandle = 1;
// The only draw target: every draw lands here, and KitFlip presents it as it stands.
std::vector<uint16_t> g_backBuffer(kScreenWidth* kScreenHeight);

// Handles start at 1 and are never reused; a width or height of zero or less gives -1 and uses no
// handle. New pixels are 0, which is black in RGB555.
int MakeImage(int width, int height) {
  if (width <= 0 || height <= 0) return -1;
  int handle = g_nextHandle++;
  Image& image = g_images[handle];
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, 0);
  return handle;
}

Image* Find(int handle) {
  auto it = g_images.find(handle);
  return it == g_images.end() ? nullptr : &it->second;
}
}  // namespace

// The pointer stays valid because nothing in this file resizes the buffer.
KitFrame KitBackBuffer() { return {g_backBuffer.data(), kScreenWidth, kScreenHeight}; }

// Radix 16 prints the value's unsigned bit pattern in lower-case hex, so -1 gives ffffffff with a
// 32-bit int; any other radix prints signed decimal. The buffer must hold the text and its
// terminator.
char* KitIntToText(int value, char* buffer, int radix) {
  if (radix == 16)
    std::sprintf(buffer, "%x", static_cast<unsigned>(value));
  else
    std::sprintf(buffer, "%d", value);
  return buffer;
}

// Only target -2 is accepted, and the target never changes, since drawing always goes to the back
// buffer.
int KitSetDrawTarget(int target) { return target == -2 ? 0 : -1; }

int KitClearDrawTarget() {
  std::fill(g_backBuffer.begin(), g_backBuffer.end(), 0);
  return 0;
}

int KitFlip() {
  // With no active backend the frame is not shown, and the result is still 0.
  if (KitBackend* backend = KitActiveBackend()) backend->Present(KitBackBuffer());
  return 0;
}

// The last argument is ignored, so a drawable image is made exactly like a memory image.
int KitMakeDrawableImage(int width, int height, int) { return MakeImage(width, height); }
int KitMakeMemoryImage(int width, int height) { return MakeImage(width, height); }

// The pointer stays valid until that handle is deleted, since map elements do not move.
uint16_t* KitGetMemoryImagePixels(int handle) {
  Image* image = Find(handle);
  return image ? image->pixels.data() : nullptr;
}

int KitUploadMemoryImage(int memoryHandle, int drawableHandle) {
  Image* from = Find(memoryHandle);
  Image* to = Find(drawableHandle);
  // Pixels are copied whole, so the two images must match in size exactly.
  if (!from || !to || from->width != to->width || from->height != to->height) return -1;
  to->pixels = from->pixels;
  return 0;
}

int KitDrawImage(int x, int y, int handle, int) {
  Image* image = Find(handle);
  if (!image) return -1;
  for (int row = 0; row < image->height; ++row) {
    int ty = y + row;
    if (ty < 0 || ty >= kScreenHeight) continue;
    // Each row is clipped to the screen's columns. With x = -10 and a 100-wide image, from = 10
    // and to = 100, so 90 pixels land at column 0; with x = 900, to = 60.
    int from = std::max(0, -x);
    int to = std::min(image->width, kScreenWidth - x);
    if (from >= to) continue;
    std::memcpy(&g_backBuffer[static_cast<size_t>(ty) * kScreenWidth + x + from],
                &image->pixels[static_cast<size_t>(row) * image->width + from],
                static_cast<size_t>(to - from) * sizeof(uint16_t));
  }
  return 0;
}

int KitDeleteMemoryImage(int handle) { return g_images.erase(handle) ? 0 : -1; }
int KitDeleteHandle(int handle) { return g_images.erase(handle) ? 0 : -1; }

// Each channel keeps its top five bits: (255, 128, 0) gives 31 << 10 | 16 << 5 | 0 = 0x7E00.
uint32_t KitMakeColour(int red, int green, int blue) {
  return ((static_cast<uint32_t>(red) >> 3) << 10) | ((static_cast<uint32_t>(green) >> 3) << 5) |
         (static_cast<uint32_t>(blue) >> 3);
}

// x1 and y1 are exclusive. The rectangle is clipped to the screen first, and an empty result
// writes nothing and returns -1. The trailing arguments are ignored.
int KitSaveScreen(int x0, int y0, int x1, int y1, const char* path, int, int, int, int) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(kScreenWidth, x1);
  y1 = std::min(kScreenHeight, y1);
  if (x1 <= x0 || y1 <= y0) return -1;
  const int width = x1 - x0;
  const int height = y1 - y0;
  // BMP rows are padded to four bytes: a 5-pixel row holds 15 bytes of colour and is stored in 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  const uint32_t imageBytes = static_cast<uint32_t>(rowBytes) * height;
  // The 54 bytes are the 14-byte file header and the 40-byte info header. The compression field
  // stays 0, meaning plain uncompressed pixels.
  std::vector<uint8_t> file(54 + imageBytes, 0);
  auto put16 = [&](size_t at, uint32_t v) {
    file[at] = v & 0xFF;
    file[at + 1] = (v >> 8) & 0xFF;
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));  // positive: rows stored bottom-up
  put16(26, 1);
  put16(28, 24);
  put32(34, imageBytes);
  for (int row = 0; row < height; ++row) {
    // The top screen row goes last in the file, because the height is positive.
    uint8_t* out = &file[54 + static_cast<size_t>(height - 1 - row) * rowBytes];
    const uint16_t* in = &g_backBuffer[static_cast<size_t>(y0 + row) * kScreenWidth + x0];
    for (int col = 0; col < width; ++col) {
      uint16_t p = in[col];
      // BMP stores blue, green, red. Each 5-bit field moves to the top of its byte, so red 0x7C00
      // gives (0x7C00 >> 7) & 0xF8 = 0xF8 in the third byte.
      out[col * 3 + 0] = static_cast<uint8_t>((p & 0x1F) << 3);
      out[col * 3 + 1] = static_cast<uint8_t>((p >> 2) & 0xF8);
      out[col * 3 + 2] = static_cast<uint8_t>((p >> 7) & 0xF8);
    }
  }
  FILE* f = std::fopen(path, "wb");
  if (!f) return -1;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // The file is closed even after a short write, and a failed close also gives -1.
  ok = (std::fclose(f) == 0) && ok;
  return ok ? 0 : -1;
}
