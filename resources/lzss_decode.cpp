// The window is not kept as a ring: at output index i the ring slot p holds
// the byte written `distance` = (4078 + i - p) mod 4096 bytes earlier (4096 when
// that is 0), or a zero from the initial window when that lies before the
// start. So references copy straight from the output already written.
#include <cstddef>
#include <cstring>

#include "resources/lzss.h"

namespace {
constexpr size_t kWindow = 4096;
constexpr size_t kFirstWrite = 4078;
// One flag byte and its 8 items take at most 17 bytes in and give 8 * 18 out.
// In the fast loop every item copies 18 bytes, a literal from the input, so
// it may read and write up to 17 bytes past its end.
constexpr size_t kGroupIn = 17 + 17;
constexpr size_t kGroupOut = 144 + 17;

inline size_t Distance(size_t outPos, const uint8_t* pair) {
  const size_t position = pair[0] | ((pair[1] & 0xF0u) << 4);
  const size_t distance = (kFirstWrite + outPos - position) % kWindow;
  return distance == 0 ? kWindow : distance;
}

// Copies a reference of `length` bytes `distance` back to dst (outPos bytes
// after the start of the output), byte by byte: it may overlap the bytes being
// written or reach into the zeroed window before the start.
inline void CopySlowly(uint8_t* dst, size_t outPos, size_t length, size_t distance) {
  // Signed offsets: k - distance is negative whenever the source lies before dst.
  const ptrdiff_t back = static_cast<ptrdiff_t>(distance);
  for (ptrdiff_t k = 0; k < static_cast<ptrdiff_t>(length); ++k)
    dst[k] = static_cast<ptrdiff_t>(outPos) + k >= back ? dst[k - back] : 0;
}
}  // namespace

size_t LzssDecode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outCapacity, size_t* produced) {
  size_t inPos = 0;
  size_t outPos = 0;
  // Whole groups while they surely fit both buffers: no bounds checks per item.
  while (inSize - inPos >= kGroupIn && outCapacity - outPos >= kGroupOut) {
    unsigned flags = in[inPos++];
    if (flags == 0xFF) {  // eight literals, as in data that does not pack
      std::memcpy(out + outPos, in + inPos, 8);
      inPos += 8, outPos += 8;
      continue;
    }
    for (int item = 0; item < 8; ++item, flags >>= 1) {
      // Literals and references take the same path (a literal is a copy of one
      // byte from the input), which keeps the mixed flag bits of ordinary
      // data from costing a mispredicted branch each.
      const bool literal = flags & 1;
      const size_t length = literal ? 1 : (in[inPos + 1] & 0x0Fu) + 3;
      const size_t distance = Distance(outPos, in + inPos);
      uint8_t* dst = out + outPos;
      if (!literal && (distance < 16 || distance > outPos)) {
        if (distance > outPos || (distance > 1 && distance < 8)) {
          CopySlowly(dst, outPos, length, distance);
        } else if (distance == 1) {
          std::memset(dst, dst[-1], 18);
        } else {
          for (size_t k = 0; k < length; k += 8) std::memcpy(dst + k, dst + k - distance, 8);
        }
      } else {
        // From 16 bytes back the first 16 bytes do not overlap the copy, and
        // the last two come after the bytes they repeat.
        const uint8_t* src = literal ? in + inPos : dst - distance;
        std::memcpy(dst, src, 16);
        std::memcpy(dst + 16, src + 16, 2);
      }
      inPos += literal ? 1 : 2;
      outPos += length;
    }
  }
  // The rest, checking every step.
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
    size_t length = (in[inPos + 1] & 0x0Fu) + 3;
    const size_t distance = Distance(outPos, in + inPos);
    inPos += 2;
    if (length > outCapacity - outPos) length = outCapacity - outPos;
    CopySlowly(out + outPos, outPos, length, distance);
    outPos += length;
  }
  *produced = outPos;
  return inPos;
}
