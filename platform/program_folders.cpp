#include "platform/program_folders.h"

#include <unistd.h>

#include <string>

namespace {
std::string g_program;
std::string g_data;
std::string g_player;

// Never "", so "%s/%s" always joins into a path inside the folder.
const char* OrProgram(const std::string& folder) { return folder.empty() ? ProgramDirectory() : folder.c_str(); }
}  // namespace

std::string_view ParentFolder(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

const char* ProgramDirectory() {
  if (g_program.empty()) {
    std::string exe(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
    // A full buffer may be a cut path: better the working folder than a wrong one.
    if (n > 0 && static_cast<size_t>(n) < exe.size()) g_program = ParentFolder(std::string_view(exe.data(), n));
    if (g_program.empty()) g_program = ".";
  }
  return g_program.c_str();
}

const char* DataDirectory() { return OrProgram(g_data); }
const char* PlayerDirectory() { return OrProgram(g_player); }
void SetDataDirectory(const char* path) { g_data = path ? path : ""; }
void SetPlayerDirectory(const char* path) { g_player = path ? path : ""; }
