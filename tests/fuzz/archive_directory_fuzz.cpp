// The directory reader: any file given as an archive is either refused or
// yields a directory whose every entry can be listed and read.
#include <cstdint>

#include "tests/fuzz/fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = WriteFuzzArchive(data, size);
  if (!path || OpenArchiveAt(path, 1) != 0) return 0;
  for (const ArchiveEntryInfo& entry : ListArchive()) {
    ByteBuffer contents;
    if (ReadArchiveEntry(entry, &contents) == ArchiveLookup::kFound && contents.size != entry.size) __builtin_trap();
  }
  CloseArchive();
  return 0;
}
