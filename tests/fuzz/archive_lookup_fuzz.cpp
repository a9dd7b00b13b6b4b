// Lookups: the input is a path, a 0 byte, then the archive.
#include <cstdint>
#include <cstring>
#include <string>

#include "tests/fuzz/fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  if (!zero) return 0;
  const std::string lookup(reinterpret_cast<const char*>(data), static_cast<size_t>(zero - data));
  const char* path = WriteFuzzArchive(zero + 1, size - (zero + 1 - data));
  if (!path || OpenArchiveAt(path, 1) != 0) return 0;
  ByteBuffer contents;
  const ArchiveLookup found = FindArchiveEntry(lookup.c_str(), &contents);
  const bool has = ArchiveHasEntry(lookup.c_str());
  // A name that matches exactly also matches as the start of the path.
  if (found != ArchiveLookup::kNotFound && !has) __builtin_trap();
  CloseArchive();
  return 0;
}
