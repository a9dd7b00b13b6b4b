// The game's command line: where the player's files go, the ranking server
// of the run, and --help.
#pragma once

#include <string>

struct GameCommandLine {
  bool help = false;
  bool portable = false;     // --portable: the player's files beside the program
  std::string playerFolder;  // --data-dir DIR: the player's files in DIR
  bool serverGiven = false;  // --ranking-server ADDRESS: this run's server
  std::string server;        // "host[:port]", or "" for none
};

extern const char kGameUsage[];

// 0, or -1 with `error` naming the argument that is not understood.
int ParseGameCommandLine(int argc, const char* const* argv, GameCommandLine& line, std::string& error);
