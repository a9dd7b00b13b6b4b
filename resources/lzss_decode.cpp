// The window is not kept as a ring: at output index i the ring slot p holds
// the byte written `distance` = (4078 + i - p) mod 4096 bytes earlier (4096 when
// that is 0), or a zero from the initial window when that lies before the
// start. So references copy straight from the output already written.
#include <cstring>

#include "resources/lzss.h"

namespace {
constexpr size_t kWindow = 4096;
constexpr size_t kFirstWrite = 4078;
}  // namespace

size_t LzssDecode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outCapacity, size_t* produced) {
  size_t inPos = 0;
  size_t outPos = 0;
  unsigned flags = 0;  // bit 8 set while flag bits remain
  while (outPos < outCapacity) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      if (inPos >= inSize) break;
      flags = in[inPos++] | 0xFF00u;
    }
    if (flags & 1) {
      if (inPos >= inSize) break;
      out[outPos++] = in[inPos++];
      continue;
    }
    if (inSize - inPos < 2) {
      inPos = inSize;  // a reference cut short: the rest of the input is spent
      break;
    }
    const size_t position = in[inPos] | ((in[inPos + 1] & 0xF0u) << 4);
    size_t length = (in[inPos + 1] & 0x0Fu) + 3;
    inPos += 2;
    if (length > outCapacity - outPos) length = outCapacity - outPos;
    size_t distance = (kFirstWrite + outPos - position) % kWindow;
    if (distance == 0) distance = kWindow;
    uint8_t* dst = out + outPos;
    if (distance <= outPos && distance >= length) {
      std::memcpy(dst, dst - distance, length);
    } else {
      // Overlapping the bytes being written, or reaching into the zeroed
      // window before the start.
      for (size_t k = 0; k < length; ++k) dst[k] = outPos + k >= distance ? dst[k - distance] : 0;
    }
    outPos += length;
  }
  *produced = outPos;
  return inPos;
}
