// dhqr-tool lzss pack / unpack: the packing of archives and saves on its own.
#include <cerrno>
#include <cstdlib>

#include "resources/lzss.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/input_file.h"
#include "tools/dhqr/output_file.h"

namespace {
int RunPack(int argc, char** argv) {
  if (argc != 3) return DhqrUsage();
  std::vector<uint8_t> in;
  if (ReadInputFile(argv[1], &in) != 0) return kDhqrExitFailure;
  // The buffer is sized to the worst case LzssMaxPackedSize gives, then shrunk to the byte count
  // LzssEncode returns.
  std::vector<uint8_t> out(LzssMaxPackedSize(in.size()));
  out.resize(LzssEncode(in.data(), in.size(), out.data()));
  // An empty result from non-empty input is taken as the encoder running out of memory; empty
  // input is not treated as a failure here.
  if (out.empty() && !in.empty()) return DhqrFail("out of memory packing %s", argv[1]);
  return WriteOutputFile(argv[2], out) == 0 ? 0 : kDhqrExitFailure;
}

int RunUnpack(int argc, char** argv) {
  if (argc != 4) return DhqrUsage();
  char* end = nullptr;
  errno = 0;
  const unsigned long long size = std::strtoull(argv[3], &end, 10);
  // The first character must be a digit, so a sign or leading space is refused even though
  // strtoull would take it; trailing text and overflow (errno set) are refused too.
  if (argv[3][0] < '0' || argv[3][0] > '9' || *end != 0 || errno != 0) return DhqrUsage();
  std::vector<uint8_t> in;
  if (ReadInputFile(argv[1], &in) != 0) return kDhqrExitFailure;
  // A SIZE larger than these packed bytes could ever yield is refused before SIZE bytes are
  // allocated.
  if (size > LzssMaxUnpackedSize(in.size()))
    return DhqrFail("%s: %zu packed bytes cannot unpack to %llu bytes", argv[1], in.size(), size);
  std::vector<uint8_t> out(size);
  size_t produced = 0;
  LzssDecode(in.data(), in.size(), out.data(), out.size(), &produced);
  // The decoded length must equal SIZE exactly; anything short of it means the packed data ran out
  // first.
  if (produced != size) return DhqrFail("%s: the packed data ends after %zu of %llu bytes", argv[1], produced, size);
  return WriteOutputFile(argv[2], out) == 0 ? 0 : kDhqrExitFailure;
}

DhqrRegistrar g_pack({"lzss pack", "IN OUT", "pack IN (a file or A.LE7:PATH) with LZSS", RunPack});
DhqrRegistrar g_unpack({"lzss unpack", "IN OUT SIZE", "unpack IN, which must give exactly SIZE bytes", RunUnpack});
}  // namespace
