/*
 * Maps game file names to their folders and wraps one read-only file that is either a system
 * descriptor or a kit handle. Seek, Size and Read check the kit handle before the descriptor, and
 * Open closes any earlier file before choosing one. Size saves and restores the current position,
 * so it can be called between a Seek and a Read. Open and Read record their outcome in status.
 */
#include "resources/game_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/kit.h"
#include "platform/program_folders.h"

const char* GamePath(const char* name) {
  static char path[4096];
  struct Folder {
    const char* extension;
    const char* folder;
    bool data;  // under the data folder, else under the player-files folder
  };
  static constexpr Folder kFolders[] = {
      {"le7", "dt", true}, {"LE7", "dt", true}, {"dll", "dt", true}, {"QR", "QR", false}, {"csv", "CSV", false}};
  // Only the text after the first dot counts: "a.b.csv" compares "b.csv", matches nothing and
  // falls back to the player folder.
  const char* dot = std::strchr(name, '.');
  for (const Folder& f : kFolders) {
    if (dot && std::strcmp(dot + 1, f.extension) == 0) {
      std::snprintf(path, sizeof path, "%s/%s/%s", f.data ? DataDirectory() : PlayerDirectory(), f.folder, name);
      return path;
    }
  }
  std::snprintf(path, sizeof path, "%s/%s", PlayerDirectory(), name);
  return path;
}

int GameFile::Open(const char* path, bool throughKit) {
  Close();
  if (throughKit) {
    kitHandle = KitFileOpen(path, 0);
  } else {
    handle = ::open(path, O_RDONLY | O_CLOEXEC);
    if (handle >= 0) posix_fadvise(handle, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  status = IsOpen() ? 0 : -1;
  return status == 0 ? 0 : -1;
}

void GameFile::Close() {
  if (kitHandle != 0) KitFileClose(kitHandle);
  if (handle >= 0) ::close(handle);
  kitHandle = 0;
  handle = -1;
}

int GameFile::Seek(int64_t position) {
  if (position < 0) return -1;
  if (kitHandle != 0) return KitFileSeek(kitHandle, position, 0);
  if (handle >= 0) return ::lseek(handle, static_cast<off_t>(position), SEEK_SET) < 0 ? -1 : 0;
  return -1;
}

int64_t GameFile::Size() {
  if (kitHandle != 0) {
    const int64_t here = KitFileTell(kitHandle);
    if (here < 0 || KitFileSeek(kitHandle, 0, 2) != 0) return -1;
    const int64_t size = KitFileTell(kitHandle);
    KitFileSeek(kitHandle, here, 0);
    return size;
  }
  if (handle >= 0) {
    const off_t here = ::lseek(handle, 0, SEEK_CUR);
    const off_t size = ::lseek(handle, 0, SEEK_END);
    ::lseek(handle, here, SEEK_SET);
    // Only the first lseek is tested; a failed end seek already yields -1 as the size.
    return here < 0 ? -1 : static_cast<int64_t>(size);
  }
  return -1;
}

int GameFile::Read(void* buffer, size_t n) {
  size_t done = 0;
  if (kitHandle != 0) {
    done = KitFileRead(buffer, n, kitHandle);
  } else if (handle >= 0) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (done < n) {
      const ssize_t got = ::read(handle, bytes + done, n - done);
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
  }
  // A short read and a file that is not open both give status 0.
  status = done == n ? 1 : 0;
  return status;
}
