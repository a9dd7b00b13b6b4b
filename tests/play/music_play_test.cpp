// The dungeon's music as a player hears it through `dhqr-tool play`: switched
// off and on again in the options, and silenced from the dungeon menu of a
// completed game while other commands come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dungeon/game_state.h"
#include "dungeon/save_game.h"
#include "tests/play/tool_run.h"

namespace {
// A pointer moved onto a button before it is clicked, as a hand does.
std::string Tap(int x, int y, const char* button = "") {
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  return "move " + at + "\nframes 2\nclick " + at + button + "\n";
}
const std::string kBackInTheDungeon = "wait dungeon 600\nframes 3\nstate\n";

void ExpectMusic(const std::string& state, const char* track, const char* playing) {
  EXPECT_EQ(StateField(state, "music"), track) << state;
  EXPECT_EQ(StateField(state, "musicPlaying"), playing) << state;
}
}  // namespace

TEST(MusicPlayTest, MusicSwitchedBackOnInTheOptionsPlaysAgain) {
  TempDir dir;
  const std::string musicSwitch = Tap(325, 244) + "frames 2\npress Escape\n" + kBackInTheDungeon;
  const ToolRun r = Play(dir, "start\nstate\n" + Tap(904, 32) + "wait message\npress Enter\nwait options\n" +
                                  musicSwitch + Tap(904, 32) + "wait options\n" + musicSwitch);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> states = Lines(r.out);
  ASSERT_GE(states.size(), 3u) << r.out;
  ExpectMusic(states[0], "1", "true");
  EXPECT_EQ(StateField(states[1], "musicPlaying"), "false") << states[1];
  ExpectMusic(states[2], "1", "true");
}

TEST(MusicPlayTest, SilenceHoldsThroughOtherCommandsUntilTheMenuLiftsIt) {
  TempDir dir;
  const std::string player = "--dir " + dir.File("player");
  ASSERT_EQ(Play(dir, "start\nclose\n", player).status, 0);
  // Completing a game opens the menu's music row.
  const std::string save = dir.File("player/save_dhqr_1.dat");
  std::string reason;
  ASSERT_EQ(ReadSaveFile(save.c_str(), &reason), 0) << reason;
  State().CompletedBits |= kCompletedBit;
  ASSERT_EQ(WriteSaveFile(save.c_str()), 0);

  // The menu's last row, chosen by the keyboard; the menu shows again.
  std::string toMusicRow = Tap(887, 505) + "wait choice\nframes 3\n";
  for (int i = 0; i < 5; ++i) toMusicRow += "press Down\nframes 2\n";
  toMusicRow += "press Enter\nwait choice\nframes 3\npress Escape\n";
  const ToolRun r = Play(dir,
                         "start\n" + toMusicRow + kBackInTheDungeon +             // silenced
                             Tap(652, 37) + "frames 10\nstate\n" +                // time runs
                             Tap(652, 37, " right") + "frames 3\nstate\n" +      // and stops
                             Tap(765, 505) + "frames 3\nstate\n" +               // the stairs tool
                             Tap(106, 505) + "wait roster\nframes 3\npress Escape\n" + kBackInTheDungeon +
                             Tap(810, 32) + "wait choice\nframes 3\npress Escape\n" + kBackInTheDungeon +
                             toMusicRow + kBackInTheDungeon,  // the music again
                         player);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> states = Lines(r.out);
  ASSERT_GE(states.size(), 7u) << r.out;
  const char* after[] = {"silenced", "time started", "time stopped", "a tool chosen", "the roster", "help"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(after[i]);
    ExpectMusic(states[i], "-1", "false");
  }
  ExpectMusic(states[6], "1", "true");
}
