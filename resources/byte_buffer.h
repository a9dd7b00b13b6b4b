// An owned block of file bytes, as loaded from an archive. The allocation is
// always 4 bytes longer than `size` and those bytes are 0, so text files can be
// read as 0-terminated strings in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct ByteBuffer {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;

  // Replaces the contents with `size` bytes of fresh zeroed storage (plus the
  // 4 spare bytes). Returns 0, or -1 when memory runs out (contents emptied).
  int Allocate(size_t newSize);
  void Reset() {
    data.reset();
    size = 0;
  }
  const char* Text() const { return reinterpret_cast<const char*>(data.get()); }
};
