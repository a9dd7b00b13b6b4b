// dhqr-tool subcommands. Each command file registers itself with a static
// DhqrRegistrar, so adding a command needs no edit anywhere else:
//
//   namespace {
//   int Run(int argc, char** argv) { ... }
//   DhqrRegistrar reg({"archive list", "A.LE7", "one line per file: path, size, method", Run});
//   }
//
// A command's name may be several words; the longest registered name that
// matches the leading arguments wins. `run` gets argv[0] = the command name and
// the remaining arguments after it, and returns the exit status: 0, 1 after a
// failure (one line on stderr, see DhqrFail) or DhqrUsage() for wrong usage, in
// which case main prints the command's usage line and exits with 2.
#pragma once

#include <vector>

struct DhqrCommand {
  const char* name;       // "archive list"
  const char* arguments;  // "A.LE7 PATH", shown after the name in usage lines
  const char* summary;    // one line for `dhqr-tool help`
  int (*run)(int argc, char** argv);
  const char* details = nullptr;  // more lines for `dhqr-tool help`, each ending in a line break
};

class DhqrRegistrar {
 public:
  explicit DhqrRegistrar(const DhqrCommand& command);
};

// Every registered command, sorted by name.
const std::vector<DhqrCommand>& DhqrCommands();

constexpr int kDhqrExitFailure = 1;
constexpr int kDhqrExitUsage = 2;

// Prints "dhqr-tool: <message>" as one line on stderr and returns 1.
[[gnu::format(printf, 1, 2)]] int DhqrFail(const char* format, ...);
// Returned by a command when its arguments are wrong.
inline int DhqrUsage() { return kDhqrExitUsage; }
// For faulty input the command names itself (a script line): prints
// "dhqr-tool: <message>" and makes the tool exit with 2, without the usage line.
[[gnu::format(printf, 1, 2)]] int DhqrBadInput(const char* format, ...);
constexpr int kDhqrExitBadInput = -2;  // what DhqrBadInput returns; the tool exits with 2
