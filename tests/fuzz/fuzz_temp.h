// Where the fuzz targets put the files they hand to the readers: memory
// (/dev/shm) when the system has it, so writes and syncs cost no disk time.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

inline std::string FuzzTempFolder() {
  if (access("/dev/shm", W_OK) == 0) return "/dev/shm";
  const char* tmp = std::getenv("TMPDIR");
  return tmp ? tmp : "/tmp";
}

// A path of the folder only this process uses: "<folder>/dh-<name>-<pid><suffix>".
inline std::string FuzzTempPath(const char* name, const char* suffix) {
  return FuzzTempFolder() + "/dh-" + name + "-" + std::to_string(getpid()) + suffix;
}
