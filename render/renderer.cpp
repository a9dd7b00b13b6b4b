#include "render/renderer.h"

#include <cstdlib>
#include <cstring>

#include "platform/kit.h"
#include "render/colour_tables.h"
#include "resources/error_flags.h"

Surface FrameSurface{};
Surface MapView{};
int32_t MapScrollX = 0;
int32_t MapScrollY = 0;
Surface SceneBuffer{};
Surface BackdropBuffer{};
uint32_t ScreenFlags = 0;
int FrameMemoryImage = -1;
int FrameDrawableImage = -1;
int32_t PlayTimeStartMs = 0;
int32_t CursorShape = 0;

namespace {
constexpr int kPitchBytes = kScreenWidth * 2;
constexpr size_t kBufferBytes = static_cast<size_t>(kPitchBytes) * kScreenHeight;

void DeleteFrameImages() {
  if (FrameDrawableImage != -1) KitDeleteHandle(FrameDrawableImage);
  if (FrameMemoryImage != -1) KitDeleteMemoryImage(FrameMemoryImage);
  FrameDrawableImage = FrameMemoryImage = -1;
}

// A whole-screen buffer; kept for the rest of the run once made.
int MakeScreenBuffer(Surface& buffer) {
  if (buffer.pixels) return 0;
  void* bytes = std::calloc((kBufferBytes + 7) / 8, 8);
  if (!bytes) {
    ErrorFlags |= kErrorOutOfMemory;
    return -1;
  }
  buffer = {static_cast<Pixel*>(bytes), 0, 0, kScreenWidth, kScreenHeight, kPitchBytes};
  return 0;
}
}  // namespace

int StartRenderer() {
  DeleteFrameImages();
  FrameDrawableImage = KitMakeDrawableImage(kScreenWidth, kScreenHeight, 0);
  FrameMemoryImage = KitMakeMemoryImage(kScreenWidth, kScreenHeight);
  if (FrameDrawableImage == -1 || FrameMemoryImage == -1) return -1;
  Pixel* pixels = KitGetMemoryImagePixels(FrameMemoryImage);
  if (!pixels) return -1;
  std::memset(pixels, 0, kBufferBytes);
  FrameSurface = {pixels, 0, 0, kScreenWidth, kScreenHeight, kPitchBytes};
  MapView = {pixels, 188, 66, 576, 400, kPitchBytes};

  ScreenFlags = 0;
  PlayTimeStartMs = KitGetTickMs();
  CursorShape = 1;

  if (MakeScreenBuffer(SceneBuffer) != 0 || MakeScreenBuffer(BackdropBuffer) != 0) return -1;
  // The roster screens' two sortable lists (2191 and 58 items) and the message
  // ticker's storage are made here once those screens exist.

  BuildDarkenTables();
  BuildAngleTables();
  MapScrollX = MapScrollY = 0;
  BuildTintTables();
  // The two text fonts' colour palettes are tinted here once the fonts exist.
  return 0;
}
