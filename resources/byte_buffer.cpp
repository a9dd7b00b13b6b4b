/*
 * Allocate empties the buffer first; the size check keeps newSize + 4 from wrapping.
 */
#include "resources/byte_buffer.h"

#include <new>

int ByteBuffer::Allocate(size_t newSize) {
  Reset();
  if (newSize > SIZE_MAX - 4) return -1;
  data.reset(new (std::nothrow) uint8_t[newSize + 4]());
  if (!data) return -1;
  size = newSize;
  return 0;
}
