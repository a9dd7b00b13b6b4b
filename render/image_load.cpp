/*
 * Reads an entry from DATA.LE7 into a byte vector and passes it, with the path for messages, to
 * LoadV12Bytes, LoadVHBytes or LoadVHABytes. A failed read returns -1 before any parser runs.
 */
#include "render/image_load.h"

#include <vector>

#include "resources/archive.h"
#include "resources/byte_buffer.h"

namespace {
constexpr const char* kImageArchive = "DATA.LE7";

int Read(const char* path, std::vector<uint8_t>& bytes) {
  ByteBuffer buffer;
  if (LoadArchiveFile(path, &buffer, kImageArchive, 0) != 0) return -1;
  // Copies the bytes, so the vector holds its own copy independent of the ByteBuffer.
  bytes.assign(buffer.data.get(), buffer.data.get() + buffer.size);
  return 0;
}
}  // namespace

int LoadV12(const char* path, CV12HF& image) {
  std::vector<uint8_t> bytes;
  return Read(path, bytes) == 0 ? LoadV12Bytes(std::move(bytes), image, path) : -1;
}

int LoadVH(const char* path, PictureVH& picture) {
  std::vector<uint8_t> bytes;
  return Read(path, bytes) == 0 ? LoadVHBytes(std::move(bytes), picture, path) : -1;
}

int LoadVHA(const char* path, CVHA& image) {
  std::vector<uint8_t> bytes;
  return Read(path, bytes) == 0 ? LoadVHABytes(std::move(bytes), image, path) : -1;
}
