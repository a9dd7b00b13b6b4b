// Where the fuzz targets put the files they hand to the readers: memory
// (/dev/shm) when the system has it, so writes and syncs cost no disk time.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string FuzzTempFolder() {
  if (access("/dev/shm", W_OK) == 0) return "/dev/shm";
  const char* tmp = std::getenv("TMPDIR");
  return tmp ? tmp : "/tmp";
}

// "<folder>/dh-<name>-<pid><suffix>", only this process's; removed (with
// anything in it) when the process ends normally, so runs leave no files.
class FuzzTempPath {
 public:
  FuzzTempPath(const char* name, const char* suffix)
      : path_(FuzzTempFolder() + "/dh-" + name + "-" + std::to_string(getpid()) + suffix) {}
  ~FuzzTempPath() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FuzzTempPath(const FuzzTempPath&) = delete;
  FuzzTempPath& operator=(const FuzzTempPath&) = delete;
  const std::string& str() const { return path_; }
  const char* c_str() const { return path_.c_str(); }

 private:
  std::string path_;
};
