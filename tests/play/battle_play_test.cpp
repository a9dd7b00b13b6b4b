// Battles played through `dhqr-tool play` against a ranking server started
// here, whose day the test fixes: stages won and lost, the best stage saved,
// one battle a server day, a server that does not answer no battle, and the
// dungeon given back; without a server set, one battle a calendar day of the
// machine (the test fixes the date).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dungeon/game_state.h"
#include "dungeon/save_game.h"
#include "resources/options.h"
#include "tests/play/tool_run.h"
#include "tests/support/headless.h"
#include "tests/support/ranking_server_process.h"

namespace {

// Three ASCII letters in a row: a word left in English.
bool HasEnglishWord(const std::string& line) {
  int run = 0;
  for (const char c : line) {
    run = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? run + 1 : 0;
    if (run == 3) return true;
  }
  return false;
}

constexpr int kServerDay = 20000;
// The floor-up button (the battle on floor 0) and the speed button, each
// hovered before it is clicked.
constexpr const char* kBattleButton = "move 479 30\nframes 2\nclick 479 30\n";
constexpr const char* kSpeedButton = "move 652 37\nframes 2\nclick 652 37\n";

int System(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A state line without the frame count, the frame rate and the ticker,
// which move on while nothing else does.
std::string Settled(const std::string& line) {
  std::string s = line.substr(line.find("\"screens\""));
  s.erase(s.find("\"fps\""), s.find(',', s.find("\"fps\"")) - s.find("\"fps\"") + 1);
  const size_t ticker = s.find("\"ticker\":[");
  if (ticker != std::string::npos) s.erase(ticker, s.find(']', ticker) - ticker + 2);
  return s;
}

// The ticker lines of a state line (its "ticker" array, strings unescaped
// enough to read words in them).
std::vector<std::string> TickerLines(const std::string& line) {
  std::vector<std::string> lines;
  const size_t at = line.find("\"ticker\":[");
  if (at == std::string::npos) return lines;
  size_t p = at + 10;
  while (p < line.size() && line[p] == '"') {
    std::string text;
    for (++p; p < line.size() && line[p] != '"'; ++p) text += line[p] == '\\' ? line[++p] : line[p];
    lines.push_back(text);
    p += line[p + 1] == ',' ? 2 : 1;
  }
  return lines;
}

std::unique_ptr<GameState> ReadSave(const std::string& path) {
  std::string reason;
  EXPECT_EQ(ReadSaveFile(path.c_str(), &reason), 0) << path << ": " << reason;
  auto copy = std::make_unique<GameState>();
  std::memcpy(copy.get(), &State(), sizeof(GameState));
  return copy;
}

// Clears what a battle may change: rewards and records, the monsters' state
// (kept: which ids are monsters, their kinds and posts), the garrisons they
// left, the cells' occupants and their counts, effects and the save's own
// stamps. What is left must come back byte for byte.
void KeepWhatABattleMustNotChange(GameState& s) {
  s.SaveNonce = s.StateSum = s.PlayTime = 0;
  s.Funds = s.Essence = 0;
  for (int i : {StatMonstersLost, StatHeroesKilled, StatClassesMet, StatBestForce, StatBestStage, StatBattleDay})
    s.Stats[i] = 0;
  // The first hero ever made marks the game; a game past its tutorial (the
  // only kind that may fight) has always seen one, this scripted one not.
  s.ProgressFlags &= ~(ProgressBattleExplained | ProgressFirstHero);
  for (Unit& u : s.UnitTable) {
    const Unit kept = u;
    u = Unit{};
    u.id = kept.id;
    u.kind = kept.kind;
    u.post = kept.post;
    u.flags = kept.flags & FlagHero;
  }
  std::memset(s.GroupTable, 0, sizeof s.GroupTable);
  std::memset(s.FloorCounters, 0, sizeof s.FloorCounters);
  for (Cell& c : s.CellGrid) {
    c.occupantA = c.occupantB = 0;
    c.bits &= static_cast<uint8_t>(~kCellCountMask);
  }
  std::memset(s.EffectList, 0, sizeof s.EffectList);
  s.EffectCount = 0;
}

class BattlePlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartServerOnDay(kServerDay);
    OptionsRecord options = kDefaultOptions;
    options.optionFlags = WithDifficulty(WithLanguage(options.optionFlags, 0), 3);
    ASSERT_EQ(WriteOptionsFile(dir.File("opt.sys").c_str(), options), 0);
  }
  void StartServerOnDay(int day) {
    server.reset();
    server = std::make_unique<RankingServerProcess>(
        DH_BIN_DIR "/dhqr-ranking",
        std::vector<std::string>{"--db", dir.File("ranking.db"), "--fixed-day", std::to_string(day)});
    ASSERT_TRUE(server->running());
    std::ofstream(dir.File("settings.ini")) << "ranking_server = " << server->address() << "\n";
  }
  // A save made by a scripted game: `monsters` Slimes at their level cap on
  // three open floors, the first one posted on floor 0.
  void MakeSave(int monsters) {
    std::string script = "set funds 9999\nstairs 10 10 down\nfloor 1\nstairs 20 10 down\nfloor 0\n";
    for (int i = 0; i < monsters; ++i) script += "buy 4\nlevel " + std::to_string(i + 2) + " 10\n";
    script += "deploy 2 10 14 post\n";
    std::ofstream(dir.File("army.txt")) << script;
    ASSERT_EQ(System(std::string(DH_BIN_DIR) + "/dhqr-tool sim --seed 3 --script " + dir.File("army.txt") +
                     " --save " + dir.File("save_dhqr_1.dat") + " >/dev/null"),
              0);
  }
  // Plays the script on the folder (with more of the tool's options); the
  // state lines it printed.
  std::vector<std::string> Play(const std::string& script, const std::string& options = "") {
    std::ofstream(dir.File("script.txt")) << script;
    const int status = System(std::string(DH_BIN_DIR) + "/dhqr-tool play " + options + " --dir " + dir.path().string() +
                              " --script " + dir.File("script.txt") + " >" + dir.File("out.txt") + " 2>" +
                              dir.File("err.txt"));
    EXPECT_EQ(status, 0) << Slurp(dir.File("err.txt"));
    std::vector<std::string> lines;
    std::istringstream out(Slurp(dir.File("out.txt")));
    for (std::string line; std::getline(out, line);)
      if (line.starts_with("{\"frame\"")) lines.push_back(line);
    return lines;
  }

  TempDir dir;
  std::unique_ptr<RankingServerProcess> server;
};

// Into the battle: the briefing confirmed, the first-time notice read, time
// at full speed.
const std::string kIntoBattle = std::string(kBattleButton) +
                                "wait message 600\npress Enter\nwait notice 600\npress Enter\nwait battle 600\n";
// A click on the middle monster of the back row opens its card over the
// battle, and a click closes it.
const std::string kMonsterCard = "move 484 416\nclick 484 416\nwait picture 100\nstate\nclick 400 300\nwait battle 600\n";
// The options screen in battle, without "Save & Quit", closed again.
const std::string kOptionsInBattle = "move 904 32\nframes 2\nclick 904 32\nwait options 100\nstate\npress Escape\nwait battle 600\n";
// Until the monsters lose, and back to the dungeon after the picture.
const std::string kToTheEnd = std::string(kSpeedButton) + "wait picture 60000\nstate\nclick 400 300\nwait dungeon 600\n";

TEST_F(BattlePlayTest, StagesAreWonUntilTheMonstersLoseAndTheDungeonComesBackAsItWas) {
  MakeSave(8);
  // The game's own quick save is the picture of the dungeon before the battle.
  Play("start 3000\npress Ctrl+S\nframes 5\n");
  const std::unique_ptr<GameState> before = ReadSave(dir.File("save_dhqr_1.dat"));
  const std::string optionsBefore = Slurp(dir.File("opt.sys"));
  const std::vector<std::string> states =
      Play("start 3000\nstate\n" + kIntoBattle + "state\n" + kMonsterCard + kOptionsInBattle + kToTheEnd + "state\n");
  ASSERT_EQ(states.size(), 6u);
  EXPECT_EQ(StateField(states[0], "battle"), "false");
  EXPECT_EQ(StateField(states[0], "difficulty"), "3");
  EXPECT_EQ(StateField(states[1], "battle"), "true");
  EXPECT_EQ(StateField(states[1], "battleStage"), "1");
  EXPECT_EQ(StateField(states[1], "difficulty"), "1");
  EXPECT_EQ(StateField(states[1], "battleDay"), std::to_string(kServerDay));
  EXPECT_NE(states[2].find("\"screens\":[\"dungeon\",\"battle\",\"picture\"]"), std::string::npos) << states[2];
  // The options show the player's difficulty; the file keeps it (checked below).
  EXPECT_NE(states[3].find("\"screens\":[\"dungeon\",\"battle\",\"options\"]"), std::string::npos) << states[3];
  EXPECT_EQ(StateField(states[3], "difficulty"), "3");
  const int best = std::atoi(StateField(states[4], "bestStage").c_str());
  EXPECT_GE(best, 2) << "stage 1 won, a later one lost";
  EXPECT_EQ(StateField(states[4], "battle"), "false");
  EXPECT_NE(states[5].find("\"screens\":[\"dungeon\"]"), std::string::npos) << states[5];
  EXPECT_EQ(StateField(states[5], "difficulty"), "3");
  EXPECT_EQ(Slurp(dir.File("opt.sys")), optionsBefore);

  const std::unique_ptr<GameState> after = ReadSave(dir.File("save_dhqr_1.dat"));
  EXPECT_EQ(after->Stats[StatBestStage], static_cast<uint32_t>(best));
  EXPECT_EQ(after->Stats[StatBattleDay], static_cast<uint32_t>(kServerDay));
  KeepWhatABattleMustNotChange(*before);
  KeepWhatABattleMustNotChange(*after);
  const auto* a = reinterpret_cast<const uint8_t*>(before.get());
  const auto* b = reinterpret_cast<const uint8_t*>(after.get());
  size_t first = 0;
  while (first < sizeof(GameState) && a[first] == b[first]) ++first;
  EXPECT_EQ(first, sizeof(GameState)) << "the first changed byte of the game state";
}

// The battle's own music plays, and stays through a change of the music
// volume in the battle's options; the dungeon's comes back after the battle.
TEST_F(BattlePlayTest, TheBattleHasItsMusicAndTheDungeonsComesBackAfterIt) {
  MakeSave(1);
  const std::string louder = "move 904 32\nframes 2\nclick 904 32\nwait options 100\nclick 525 244\nframes 2\n"
                             "press Escape\nwait battle 600\nframes 2\nstate\n";
  const std::vector<std::string> states =
      Play("start 3000\n" + kIntoBattle + "frames 2\nstate\n" + louder + kToTheEnd + "frames 3\nstate\n");
  ASSERT_EQ(states.size(), 4u);
  for (size_t i : {0u, 1u}) {
    EXPECT_EQ(StateField(states[i], "battle"), "true") << i;
    EXPECT_EQ(StateField(states[i], "music"), "0") << states[i];
    EXPECT_EQ(StateField(states[i], "musicPlaying"), "true") << states[i];
  }
  EXPECT_NE(states[3].find("\"screens\":[\"dungeon\"]"), std::string::npos) << states[3];
  EXPECT_EQ(StateField(states[3], "music"), "1") << states[3];
  EXPECT_EQ(StateField(states[3], "musicPlaying"), "true") << states[3];
}

TEST_F(BattlePlayTest, OneBattleAServerDayAndNoneWithoutTheServer) {
  MakeSave(1);
  // The battle of the day, then a second try.
  std::vector<std::string> states = Play("start 3000\n" + kIntoBattle + kToTheEnd + "state\n" + kBattleButton +
                                         "wait message 600\nstate\npress Enter\nwait dungeon 600\nstate\n");
  ASSERT_GE(states.size(), 4u);
  EXPECT_EQ(StateField(states[1], "battleDay"), std::to_string(kServerDay));
  EXPECT_NE(states[2].find("\"screens\":[\"dungeon\",\"message\"]"), std::string::npos) << states[2];
  EXPECT_EQ(Settled(states[3]), Settled(states[1])) << "refused, nothing changed";

  // No server: the notice, and nothing changed.
  ASSERT_EQ(server->Stop(), 0);
  states = Play("start 3000\nstate\n" + std::string(kBattleButton) +
                "wait notice 600\nstate\npress Enter\nwait dungeon 600\nstate\n");
  ASSERT_GE(states.size(), 3u);
  EXPECT_NE(states[1].find("\"screens\":[\"dungeon\",\"notice\"]"), std::string::npos) << states[1];
  EXPECT_EQ(Settled(states[2]), Settled(states[0]));

  // The next server day the battle starts again.
  StartServerOnDay(kServerDay + 1);
  states = Play("start 3000\n" + std::string(kBattleButton) + "wait message 600\npress Enter\nwait battle 600\nstate\n");
  ASSERT_GE(states.size(), 1u);
  EXPECT_EQ(StateField(states[0], "battle"), "true");
  EXPECT_EQ(StateField(states[0], "battleDay"), std::to_string(kServerDay + 1));
}

TEST_F(BattlePlayTest, WithoutAServerOneBattleACalendarDay) {
  server.reset();
  std::filesystem::remove(dir.File("settings.ini"));  // a first start: no server set
  MakeSave(1);
  constexpr int kDecember14 = 20801;  // 2026-12-14, days since 1970-01-01
  // The battle of the day, then a second try that day.
  std::vector<std::string> states = Play("start 3000\n" + kIntoBattle + kToTheEnd + "state\n" + kBattleButton +
                                             "wait message 600\nstate\npress Enter\nwait dungeon 600\nstate\n",
                                         "--date 2026-12-14");
  ASSERT_GE(states.size(), 4u);
  EXPECT_EQ(StateField(states[1], "battleDay"), std::to_string(kDecember14));
  EXPECT_NE(states[2].find("\"screens\":[\"dungeon\",\"message\"]"), std::string::npos) << states[2];
  EXPECT_EQ(Settled(states[3]), Settled(states[1])) << "refused, nothing changed";

  // The next day it starts again.
  states = Play("start 3000\n" + std::string(kBattleButton) + "wait message 600\npress Enter\nwait battle 600\nstate\n",
                "--date 2026-12-15");
  ASSERT_GE(states.size(), 1u);
  EXPECT_EQ(StateField(states[0], "battle"), "true");
  EXPECT_EQ(StateField(states[0], "battleDay"), std::to_string(kDecember14 + 1));
  // The settings file shows the player the server there is to set.
  EXPECT_NE(Slurp(dir.File("settings.ini")).find("\nranking_server =\n"), std::string::npos);

  // A server set on the options screen holds at once and is kept: one that
  // does not answer lets no battle start.
  states = Play("start 3000\ntype 127.0.0.1:1\nmove 904 32\nframes 2\nclick 904 32\n"
                "wait message 100\npress Enter\nwait options 100\n"  // the difficulty's word, the first time
                "move 621 421\nframes 2\nclick 621 421\nframes 5\npress Escape\nwait dungeon 600\n" +
                    std::string(kBattleButton) + "wait notice 600\nstate\npress Enter\nwait dungeon 600\n",
                "--date 2026-12-16");
  ASSERT_GE(states.size(), 1u);
  EXPECT_NE(states[0].find("\"notice\":\"Could not reach the server."), std::string::npos) << states[0];
  EXPECT_NE(Slurp(dir.File("settings.ini")).find("\nranking_server = 127.0.0.1:1\n"), std::string::npos);
}

// A Japanese player reads Japanese in the ticker: a long run of the game at
// double speed (pictures and notices clicked away) and a battle show no
// English word of three letters or more.
TEST_F(BattlePlayTest, TheTickerSpeaksJapaneseToAJapanesePlayer) {
  OptionsRecord options = kDefaultOptions;
  options.optionFlags = WithLanguage(options.optionFlags, 1);
  ASSERT_EQ(WriteOptionsFile(dir.File("opt.sys").c_str(), options), 0);
  MakeSave(8);
  const std::string readOn = "frames 200\nstate\npress Space\nframes 2\n";
  std::string script = "start 3000\n" + std::string(kSpeedButton) + "frames 2\n" + kSpeedButton;
  for (int i = 0; i < 100; ++i) script += readOn;
  script += "move 652 37\nframes 2\nclick 652 37 right\nframes 5\n" + kIntoBattle + kSpeedButton;
  for (int i = 0; i < 20; ++i) script += readOn;
  const std::vector<std::string> states = Play(script);
  ASSERT_GE(states.size(), 120u);
  int shown = 0, inBattle = 0;
  for (const std::string& state : states) {
    inBattle += StateField(state, "battle") == "true";
    for (const std::string& line : TickerLines(state)) {
      ++shown;
      EXPECT_FALSE(HasEnglishWord(line)) << line;
    }
  }
  EXPECT_GT(shown, 20) << "the ticker said little in all that time";
  EXPECT_GT(inBattle, 0) << "the battle was not reached";
}

}  // namespace
