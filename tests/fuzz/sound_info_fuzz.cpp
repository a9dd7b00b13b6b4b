// The sound header reader behind `dhqr-tool sound info` on any bytes: a file
// is refused with a reason or described with sane numbers, and nothing is read
// past the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/sound_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader looks at the headers and the last Ogg page only; a copy of
  // exactly `size` bytes lets AddressSanitizer see any read past the end.
  const std::vector<uint8_t> bytes(data, data + size);
  SoundFileInfo info;
  std::string error;
  if (ReadSoundFileInfo(bytes.data(), bytes.size(), &info, &error) != 0) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (info.format.empty() || info.channels <= 0 || info.rate <= 0 || info.Seconds() < 0) __builtin_trap();
  return 0;
}
