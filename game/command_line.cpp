/*
 * Reads the arguments left to right into GameCommandLine. The first argument it cannot take stops
 * parsing with an error naming it. --portable and --data-dir exclude each other by order:
 * whichever comes second is "not understood".
 */
#include "game/command_line.h"

#include <cstring>

#include "online/server_setting.h"

const char kGameUsage[] =
    "usage: dreadhallow [--portable | --data-dir DIR] [--ranking-server HOST[:PORT]]\n"
    "\n"
    "Dreadhallow QR, a dungeon-management strategy game.\n"
    "\n"
    "  --portable      keep the options, saves and screenshot in the program's folder\n"
    "  --data-dir DIR  keep them in DIR (made when missing)\n"
    "  --ranking-server HOST[:PORT]\n"
    "                  ask this ranking server for the battle's day and send the\n"
    "                  ranking there, for this run only (port 47210 when not given;\n"
    "                  \"\" plays without a server); the options screen sets the\n"
    "                  server to keep\n"
    "  --help          show this text\n"
    "\n"
    "Without --portable or --data-dir, a copy that has its archives (dt/) beside\n"
    "it and may write there keeps its files there; an installed game keeps them in\n"
    "$XDG_DATA_HOME/dreadhallow-qr (by default ~/.local/share/dreadhallow-qr).\n";

int ParseGameCommandLine(int argc, const char* const* argv, GameCommandLine& line, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      line.help = true;
    } else if (!std::strcmp(argv[i], "--portable") && line.playerFolder.empty()) {
      line.portable = true;
    } else if (!std::strcmp(argv[i], "--data-dir") && i + 1 < argc && *argv[i + 1] && !line.portable) {
      line.playerFolder = argv[++i];
    } else if (!std::strcmp(argv[i], "--ranking-server") && i + 1 < argc) {
      if (!IsRankingServerSetting(argv[i + 1])) {
        error = std::string("not a server address: ") + argv[i + 1];
        return -1;
      }
      line.serverGiven = true;
      line.server = argv[++i];
    } else {
      error = std::string("not understood: ") + argv[i];
      return -1;
    }
  }
  return 0;
}
