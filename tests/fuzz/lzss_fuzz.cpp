// The unpacker against the plain ring decoder on any stream, and the packer's
// output unpacking to its input. The first two bytes give the expected size,
// up to 8191 bytes: two windows' worth reach every way a reference can lie
// (in the starting window, in the output, across the wrap); longer streams
// only cost more time per input.
#include <cstdint>
#include <vector>

#include "resources/lzss.h"
#include "tests/resources/lzss_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 8194) return 0;
  const size_t expected = data[0] | ((data[1] & 0x1F) << 8);
  const uint8_t* in = data + 2;
  const size_t inSize = size - 2;

  std::vector<uint8_t> out(expected);
  size_t produced = 0;
  const size_t consumed = LzssDecode(in, inSize, out.data(), out.size(), &produced);
  out.resize(produced);
  if (consumed > inSize || out != RingDecode(in, inSize, expected)) __builtin_trap();

  std::vector<uint8_t> packed(LzssMaxPackedSize(inSize));
  packed.resize(LzssEncode(in, inSize, packed.data()));
  std::vector<uint8_t> back(inSize);
  LzssDecode(packed.data(), packed.size(), back.data(), back.size(), &produced);
  if (produced != inSize || back != std::vector<uint8_t>(in, in + inSize)) __builtin_trap();
  return 0;
}
