#include "shell/program_directory.h"

#include <unistd.h>

#include <cstring>

#include "text/sjis.h"

namespace {
char g_directory[4096];
bool g_known = false;
}  // namespace

void CutAfterLastSeparator(const char* path, char* out, int size) {
  const int length = static_cast<int>(std::strlen(path));
  int cut = -1;
  // Backwards: a byte after a non-single-byte character is a trail byte and is
  // stepped over with its lead byte, so a 0x5C trail never reads as "\".
  for (int i = length - 1; i >= 0; --i) {
    if (i > 0 && !SjisIsSingleByte(static_cast<unsigned char>(path[i - 1]))) {
      --i;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/') {
      cut = i;
      break;
    }
  }
  int n = cut < 0 ? 0 : cut;
  if (n > size - 1) n = size - 1;
  std::memcpy(out, path, static_cast<size_t>(n));
  out[n] = 0;
}

const char* ProgramDirectory() {
  if (!g_known) {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n < 0) n = 0;
    exe[n] = 0;
    CutAfterLastSeparator(exe, g_directory, sizeof g_directory);
    if (g_directory[0] == 0) std::strcpy(g_directory, ".");
    g_known = true;
  }
  return g_directory;
}

void SetProgramDirectory(const char* path) {
  std::strncpy(g_directory, path, sizeof g_directory - 1);
  g_directory[sizeof g_directory - 1] = 0;
  g_known = true;
}
