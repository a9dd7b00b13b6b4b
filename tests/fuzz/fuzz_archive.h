// Shared by the archive fuzz targets: the input is written to a file the
// archive reader opens, and reported errors are dropped.
#pragma once

#include <cstdio>
#include <string>

#include "resources/archive.h"
#include "resources/error_report.h"
#include "tests/fuzz/fuzz_temp.h"

inline const char* WriteFuzzArchive(const uint8_t* data, size_t size) {
  static const FuzzTempPath path("fuzz", ".le7");
  SetResourceErrorReporter([](ResourceError, const char*, const char*) {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path.c_str();
}
