// The game: the SDL2 kit backend and the program.
#include <cstdio>
#include <string>

#include "game/command_line.h"
#include "game/startup.h"
#include "platform/program_folders.h"
#include "platform/sdl/sdl_kit.h"

// Exit codes: 2 for a bad command line (printed with the usage), 0 for help or a normal run, and 1
// when no player folder can be chosen or the program fails.
int main(int argc, char** argv) {
  GameCommandLine line;
  std::string error;
  if (ParseGameCommandLine(argc, argv, line, error) != 0) {
    std::fprintf(stderr, "dreadhallow: %s\n%s", error.c_str(), kGameUsage);
    return 2;
  }
  if (line.help) {
    std::fputs(kGameUsage, stdout);
    return 0;
  }
  if (ChoosePlayerDirectory(line.portable, line.playerFolder.c_str(), error) != 0) {
    std::fprintf(stderr, "dreadhallow: %s\n", error.c_str());
    return 1;
  }
  if (line.serverGiven) GiveRankingServer(line.server.c_str());
  SdlKit kit;
  KitUseBackend(&kit);
  const int result = RunProgram();
  // The backend is detached before the kit object goes out of scope at the end of main.
  KitUseBackend(nullptr);
  return result == 0 ? 0 : 1;
}
