#include "resources/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {
// Writes all bytes to an open descriptor; false on any failure.
bool WriteAll(int fd, const void* bytes, size_t size) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  size_t done = 0;
  while (done < size) {
    const ssize_t wrote = ::write(fd, p + done, size - done);
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}
}  // namespace

int WriteFileAtomically(const char* path, const void* bytes, size_t size) {
  // A device or pipe (/dev/stdout) is written in place: renaming a file over
  // it would replace it. A symbolic link is followed, so the link stays.
  struct stat info;
  if (::stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const bool written = WriteAll(fd, bytes, size);
    return ::close(fd) == 0 && written ? 0 : -1;
  }
  std::error_code error;
  const std::filesystem::path target =
      std::filesystem::is_symlink(path, error) ? std::filesystem::weakly_canonical(path, error) : path;
  // Same folder, so the rename never crosses file systems; the process id keeps
  // two writers apart.
  const std::string temporary = target.string() + ".tmp" + std::to_string(getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  const bool written = WriteAll(fd, bytes, size) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    return -1;
  }
  return 0;
}
