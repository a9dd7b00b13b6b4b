// Read-only file handles for the archive reader. Handle 0 means failure.
#include <cstdio>
#include <map>

#include "platform/kit.h"

namespace {
std::map<int, FILE*> g_files;
int g_nextFile = 1;

FILE* Find(int handle) {
  auto it = g_files.find(handle);
  return it == g_files.end() ? nullptr : it->second;
}
}  // namespace

int KitFileOpen(const char* path, int) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return 0;
  int handle = g_nextFile++;
  g_files[handle] = f;
  return handle;
}

size_t KitFileRead(void* buffer, size_t count, int handle) {
  FILE* f = Find(handle);
  return f ? std::fread(buffer, 1, count, f) : 0;
}

int KitFileSeek(int handle, int64_t offset, int origin) {
  FILE* f = Find(handle);
  if (!f) return -1;
  return fseeko(f, static_cast<off_t>(offset), origin == 2 ? SEEK_END : SEEK_SET) == 0 ? 0 : -1;
}

int64_t KitFileTell(int handle) {
  FILE* f = Find(handle);
  return f ? static_cast<int64_t>(ftello(f)) : -1;
}

int KitFileClose(int handle) {
  FILE* f = Find(handle);
  if (!f) return -1;
  g_files.erase(handle);
  return std::fclose(f) == 0 ? 0 : -1;
}
