#include <gtest/gtest.h>

#include <vector>

#include "game/command_line.h"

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
    std::vector<const char*> argv = {"dreadhallow"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    GameCommandLine line;
    std::string error;
    const std::string shown = c.args.empty() ? "(none)" : c.args.front();
    EXPECT_EQ(ParseGameCommandLine(static_cast<int>(argv.size()), argv.data(), line, error), c.result) << shown;
    EXPECT_EQ(line.portable, c.portable) << shown;
    EXPECT_EQ(line.playerFolder, c.folder) << shown;
    EXPECT_EQ(line.help, c.help) << shown;
    EXPECT_EQ(error.empty(), c.result == 0) << shown;
  }
}
