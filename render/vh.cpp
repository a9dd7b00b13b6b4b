/*
 * Loads, creates and draws ".vh" pictures, whose pixels are used in place inside the file image.
 * LoadVHBytes and MakeBlankPicture both end in Attach, which points pixels 8 bytes into data, so
 * data must not be resized after that. DrawPicture copies the clipped rows straight onto a
 * surface.
 */
#include "render/vh.h"

#include <cstring>
#include <utility>

#include "render/v12.h"
#include "resources/error_report.h"

namespace {
void Attach(PictureVH& picture, uint16_t width, uint16_t height) {
  picture.pixels = reinterpret_cast<Pixel*>(picture.data.data() + 8);
  picture.width = width;
  picture.height = height;
  // Rows have no padding: 2 bytes per RGB555 pixel.
  picture.pitchBytes = 2 * width;
}
}  // namespace

Surface PictureVH::AsSurface() const { return {pixels, 0, 0, width, height, pitchBytes}; }

void PictureVH::CopyTo(Pixel* dst) const {
  if (pixels) std::memcpy(dst, pixels, size_t{height} * static_cast<size_t>(pitchBytes));
}

int LoadVHBytes(std::vector<uint8_t> file, PictureVH& picture, const char* name) {
  if (file.size() < 8) {
    ReportResourceError(ResourceError::kCorrupt, "", "%s: damaged image: shorter than its 8-byte header",
                        name);
    return -1;
  }
  const uint16_t width = static_cast<uint16_t>(Le16(file.data() + 4));
  const uint16_t height = static_cast<uint16_t>(Le16(file.data() + 6));
  // Computed in size_t so width x height cannot wrap; e.g. 960 x 540 needs 8 + 1036800 = 1036808
  // bytes. A longer file is accepted.
  const size_t need = 8 + size_t{2} * width * height;
  if (file.size() < need) {
    ReportResourceError(ResourceError::kCorrupt, "", "%s: damaged image: %u x %u pixels need %zu bytes, the file has %zu",
                        name, width, height, need, file.size());
    return -1;
  }
  picture.data = std::move(file);
  Attach(picture, width, height);
  return 0;
}

void MakeBlankPicture(PictureVH& picture, uint16_t width, uint16_t height) {
  // The header is written as a loaded file would carry it, so data stays a valid ".vh" image.
  picture.data.assign(8 + size_t{2} * width * height, 0);
  picture.data[4] = static_cast<uint8_t>(width);
  picture.data[5] = static_cast<uint8_t>(width >> 8);
  picture.data[6] = static_cast<uint8_t>(height);
  picture.data[7] = static_cast<uint8_t>(height >> 8);
  Attach(picture, width, height);
}

void DrawPicture(const PictureVH& picture, const Surface& dst, const Surface& clip, int x, int y) {
  if (!picture.pixels) return;
  Rect rect{x, y, picture.width, picture.height};
  // ClipRect narrows rect to the clip area and returns first, used below as the pixel index in the
  // picture where the visible part begins.
  const int first = ClipRect(RectOf(clip), rect, 0);
  if (rect.width <= 0 || rect.height <= 0) return;
  const uint8_t* src = reinterpret_cast<const uint8_t*>(picture.pixels) + size_t{2} * first;
  for (int row = 0; row < rect.height; ++row) {
    // Source rows are picture.width pixels apart, destination rows dst.width pixels apart.
    std::memcpy(dst.pixels + (int64_t{rect.y} + row) * dst.width + rect.x,
                src + size_t{2} * row * picture.width, size_t{2} * rect.width);
  }
}
