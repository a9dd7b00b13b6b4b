// Read-only file handles for the archive reader. Handle 0 means failure.
#include <cstdio>
#include <map>

#include "platform/kit.h"

namespace {
// Never destroyed: archives held by other static objects close their files
// during exit, after this file's statics would otherwise be gone.
std::map<int, FILE*>& Files() {
  static auto* files = new std::map<int, FILE*>;
  return *files;
}
int g_nextFile = 1;

FILE* Find(int handle) {
  auto it = Files().find(handle);
  return it == Files().end() ? nullptr : it->second;
}
}  // namespace

int KitFileOpen(const char* path, int) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return 0;
  int handle = g_nextFile++;
  Files()[handle] = f;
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
  Files().erase(handle);
  return std::fclose(f) == 0 ? 0 : -1;
}
