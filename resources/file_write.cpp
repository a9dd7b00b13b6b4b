#include "resources/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdint>
#include <string>

int WriteFileAtomically(const char* path, const void* bytes, size_t size) {
  // Same folder, so the rename never crosses file systems; the process id keeps
  // two writers apart.
  const std::string temporary = std::string(path) + ".tmp" + std::to_string(getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  const auto* p = static_cast<const uint8_t*>(bytes);
  size_t done = 0;
  while (done < size) {
    const ssize_t wrote = ::write(fd, p + done, size - done);
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  const bool written = done == size && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), path) != 0) {
    std::remove(temporary.c_str());
    return -1;
  }
  return 0;
}
