/*
 * Checks ParseGameCommandLine against two tables of cases. Each case builds an argv whose first
 * entry is a program name and then compares the returned code (0 or -1) and the filled
 * GameCommandLine fields. It also checks that the error text is empty exactly when parsing
 * succeeds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/command_line.h"

// The two mixed cases show that --portable and --data-dir refuse each other in either order. A
// field set before the clash stays set: portable is true in one case and the folder is "/x" in the
// other, even though both return -1.
TEST(GameCommandLine, ReadsTheFolderOptionsAndRefusesTheRest) {
  struct Case {
    std::vector<const char*> args;
    int result;
    bool portable;
    const char* folder;
    bool help;
  } cases[] = {
      {{}, 0, false, "", false},
      {{"--portable"}, 0, true, "", false},
      {{"--data-dir", "/x/y"}, 0, false, "/x/y", false},
      {{"--help"}, 0, false, "", true},
      {{"--data-dir"}, -1, false, "", false},
      {{"--data-dir", ""}, -1, false, "", false},
      {{"--portable", "--data-dir", "/x"}, -1, true, "", false},
      {{"--data-dir", "/x", "--portable"}, -1, false, "/x", false},
      {{"--fullscreen"}, -1, false, "", false},
  };
  for (const Case& c : cases) {
    // The program name takes argv[0], so the options under test start at index 1, as in a real
    // launch.
    std::vector<const char*> argv = {"dreadhallow"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    GameCommandLine line;
    std::string error;
    // Failures are labelled with the first option, which names the case well enough for these
    // single-option tables.
    const std::string shown = c.args.empty() ? "(none)" : c.args.front();
    EXPECT_EQ(ParseGameCommandLine(static_cast<int>(argv.size()), argv.data(), line, error), c.result) << shown;
    EXPECT_EQ(line.portable, c.portable) << shown;
    EXPECT_EQ(line.playerFolder, c.folder) << shown;
    EXPECT_EQ(line.help, c.help) << shown;
    // A non-empty error message is required on every -1, so a refusal can't pass silently.
    EXPECT_EQ(error.empty(), c.result == 0) << shown;
  }
}

// An empty server value is accepted and still counts as given. A missing value, port 0, or text
// with a space or slash is refused, and serverGiven then stays false.
TEST(GameCommandLine, TakesARankingServerForTheRun) {
  struct Case {
    std::vector<const char*> args;
    int result;
    bool given;
    const char* server;
  } cases[] = {
      {{}, 0, false, ""},
      {{"--ranking-server", "ranking.example.org:8080"}, 0, true, "ranking.example.org:8080"},
      {{"--ranking-server", "10.0.0.2"}, 0, true, "10.0.0.2"},
      {{"--ranking-server", ""}, 0, true, ""},  // none: the battle counts this machine's days
      {{"--portable", "--ranking-server", "127.0.0.1:47210"}, 0, true, "127.0.0.1:47210"},
      {{"--ranking-server"}, -1, false, ""},
      {{"--ranking-server", "host:0"}, -1, false, ""},
      {{"--ranking-server", "a b/c"}, -1, false, ""},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"dreadhallow"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    GameCommandLine line;
    std::string error;
    // The last argument is used as the label here, because in these cases it is the server value
    // being judged.
    const std::string shown = c.args.empty() ? "(none)" : c.args.back();
    EXPECT_EQ(ParseGameCommandLine(static_cast<int>(argv.size()), argv.data(), line, error), c.result) << shown;
    EXPECT_EQ(line.serverGiven, c.given) << shown;
    EXPECT_EQ(line.server, c.server) << shown;
    EXPECT_EQ(error.empty(), c.result == 0) << shown;
  }
}
