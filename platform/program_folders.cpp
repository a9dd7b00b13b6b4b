/*
 * Finds and remembers the folders the game reads from and writes to. The program folder comes from
 * /proc/self/exe. The data folder is the one set, or else the first of two candidates that holds
 * dt/, and the player folder is the one set, or else the program folder. The answers are cached in
 * file-level strings, so a returned pointer stays valid until the matching setter changes that
 * string. ChoosePlayerDirectory applies the start-up rule, makes the folder and stores it through
 * SetPlayerDirectory.
 */
#include "platform/program_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
std::string g_program;
std::string g_data;
std::string g_player;
// Filled by the first DataDirectory call that finds no folder set, and never recomputed after
// that.
std::string g_defaultData;

constexpr const char kFolderName[] = "dreadhallow-qr";

// Never "", so "%s/%s" always joins into a path inside the folder.
const char* OrProgram(const std::string& folder) { return folder.empty() ? ProgramDirectory() : folder.c_str(); }

bool HasArchives(const std::string& folder) {
  struct stat info;
  return stat((folder + "/dt").c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p, the new folders private to the player.
bool MakeFolders(const std::string& path) {
  // Starting the search at 1 skips the root's own slash, so "/a/b" makes "/a" and then "/a/b"; the
  // final pass, with npos, takes the whole path.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // An existing part is accepted here; the stat below still fails if the path turns out to be
    // something other than a folder.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

std::string_view ParentFolder(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  // "/x" gives "/", "a/b/c" gives "a/b" and "c" gives "".
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

const char* ProgramDirectory() {
  if (g_program.empty()) {
    std::string exe(4096, '\0');
    // readlink adds no terminator, so only the first n bytes are used.
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
    // A full buffer may be a cut path: better the working folder than a wrong one.
    if (n > 0 && static_cast<size_t>(n) < exe.size()) g_program = ParentFolder(std::string_view(exe.data(), n));
    if (g_program.empty()) g_program = ".";
  }
  return g_program.c_str();
}

const char* DataDirectory() {
  if (!g_data.empty()) return g_data.c_str();
  if (g_defaultData.empty()) {
    const std::string installed = std::string(ProgramDirectory()) + "/" DH_DATA_FROM_PROGRAM;
    // The program folder wins when it holds dt/ itself, and also when neither folder holds it.
    g_defaultData = !HasArchives(ProgramDirectory()) && HasArchives(installed) ? installed : ProgramDirectory();
  }
  return g_defaultData.c_str();
}

const char* PlayerDirectory() { return OrProgram(g_player); }
void SetDataDirectory(const char* path) { g_data = path ? path : ""; }
void SetPlayerDirectory(const char* path) { g_player = path ? path : ""; }

std::string XdgPlayerDirectory(const char* xdgDataHome, const char* home) {
  // Relative values are skipped, so a relative $XDG_DATA_HOME falls back to $HOME.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/" + kFolderName;
  if (home && home[0] == '/') return std::string(home) + "/.local/share/" + kFolderName;
  return "";
}

bool IsPortableCopy(const char* programFolder) {
  // Needs both dt/ beside the program and write access to the program's folder.
  return HasArchives(programFolder) && access(programFolder, W_OK) == 0;
}

int ChoosePlayerDirectory(bool portable, const char* named, std::string& error) {
  std::string folder;
  if (named && *named)
    folder = named;
  else if (portable || IsPortableCopy(ProgramDirectory()))
    folder = ProgramDirectory();
  else
    folder = XdgPlayerDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (folder.empty()) {
    error = "no folder for the player's files: set HOME or XDG_DATA_HOME, or use --data-dir DIR";
    return -1;
  }
  if (!MakeFolders(folder)) {
    // errno here comes from the mkdir or stat that failed inside MakeFolders.
    error = "cannot make the folder " + folder + ": " + std::strerror(errno);
    return -1;
  }
  SetPlayerDirectory(folder.c_str());
  return 0;
}
