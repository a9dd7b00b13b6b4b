// Running `dhqr-tool play` as a separate program on a script.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless.h"

struct ToolRun {
  int status;
  std::string out, err;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `dhqr-tool play` with the arguments, its output kept in a temporary
// folder. A first start preselects the locale's language: the runs pin a
// Japanese locale unless `locale` names another.
inline ToolRun PlayWith(const TempDir& dir, const std::string& arguments, const std::string& locale = "ja_JP.UTF-8") {
  const std::string command = "LC_ALL=" + locale + " " + std::string(DH_BIN_DIR) + "/dhqr-tool play " + arguments +
                              " >" + dir.File("out.txt") + " 2>" + dir.File("err.txt");
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir.File("out.txt")), Slurp(dir.File("err.txt"))};
}

// The lines of a run's output.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The value of a numeric or boolean field of a state line ("" when missing).
inline std::string StateField(const std::string& line, const std::string& name) {
  const size_t at = line.find("\"" + name + "\":");
  if (at == std::string::npos) return "";
  const size_t from = at + name.size() + 3;
  return line.substr(from, line.find_first_of(",}", from) - from);
}

// Runs the tool on `script` (given as a file) in a temporary folder.
inline ToolRun Play(const TempDir& dir, const std::string& script, const std::string& arguments = "",
                    const std::string& locale = "ja_JP.UTF-8") {
  std::ofstream(dir.File("script.txt"), std::ios::binary) << script;
  return PlayWith(dir, "--script " + dir.File("script.txt") + " " + arguments, locale);
}
