// The LZSS scheme as plainly as it can be written, with a real 4096-byte ring:
// the fast unpacker and the packer are checked against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> RingDecode(const uint8_t* in, size_t inSize, size_t expected) {
  uint8_t ring[4096] = {};
  size_t r = 4078, i = 0;
  unsigned flags = 0;
  std::vector<uint8_t> out;
  while (out.size() < expected) {
    if (((flags >>= 1) & 0x100) == 0) {
      if (i >= inSize) break;
      flags = in[i++] | 0xFF00u;
    }
    if (flags & 1) {
      if (i >= inSize) break;
      out.push_back(ring[r] = in[i++]);
      r = (r + 1) & 4095;
    } else {
      if (i + 2 > inSize) break;
      const size_t position = in[i] | ((in[i + 1] & 0xF0) << 4), length = (in[i + 1] & 0x0F) + 3;
      i += 2;
      for (size_t k = 0; k < length && out.size() < expected; ++k) {
        const uint8_t c = ring[(position + k) & 4095];
        out.push_back(ring[r] = c);
        r = (r + 1) & 4095;
      }
    }
  }
  return out;
}

inline std::vector<uint8_t> RingDecode(const std::vector<uint8_t>& in, size_t expected) {
  return RingDecode(in.data(), in.size(), expected);
}
