/*
 * Runs RunProgram against a headless kit over a temporary program folder. The tests check the
 * window-mode question and title in the options' language, how settings.ini is read and rewritten,
 * and where the ranking server comes from. They also check the stop with a message box when
 * DATA.LE7 is of another version or absent. Each test swaps in its own HeadlessKit and puts the
 * fixture's kit back at the end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/game_init.h"
#include "game/startup.h"
#include "online/server_setting.h"
#include "platform/kit_keys.h"
#include "platform/program_folders.h"
#include "resources/archive_writer.h"
#include "resources/options.h"
#include "tests/shell/shell_fixture.h"
#include "text/text_table.h"

// A program folder whose dt/DATA.LE7 holds a system text table and the data
// version of another release.
class StartupTest : public ShellTest {
 protected:
  // Data and player directories both point at the temporary folder, so opt.sys, settings.ini and
  // any save the run writes stay inside it.
  void SetUp() override {
    ShellTest::SetUp();
    std::filesystem::create_directories(folder.path() / "dt");
    // Lines end in CRLF and count from 0. Entry 1 is what GetText(SysText, 1) returns later, and
    // entry 7, with its two %s, matches the expected version message.
    std::string table = "\x83\x65\x83\x58\x83\x67\r\nsystem test\r\n2\r\n3\r\n4\r\n5\r\n6\r\n%s is of another version (%s)\r\n";
    std::string version = "174 9";
    ASSERT_EQ(WriteArchive("DATA",
                           {{"sys.txt", {table.begin(), table.end()}}, {"ver.txt", {version.begin(), version.end()}}},
                           folder.File("dt/DATA.LE7").c_str()),
              0);
    SetDataDirectory(folder.path().c_str());
    SetPlayerDirectory(folder.path().c_str());
  }
  TempDir folder;
};

// Answer 1 gives full screen and 0 a window. The version notice keeps one caption in both
// languages, and the run still returns 0 with no frame presented and no save.
TEST_F(StartupTest, AsksForTheWindowModeAndEndsOnDataOfAnotherVersion) {
  // The question and the title speak the stored options' language.
  struct Case {
    int answer;
    bool windowed;
    int language;
    const char *question, *caption, *title;
  } cases[] = {
      {1, false, 0, "Full Screen?\n(NO = Window Mode)", "Dreadhallow QR - Window Setting -", "Dreadhallow QR"},
      {0, true, 1, "全画面で起動しますか？\n（いいえ＝ウィンドウ）", "Dreadhallow QR - 画面の設定 -",
       "迷宮経営SLG -Dreadhallow QR-"},
  };
  for (const Case& c : cases) {
    OptionsRecord options = kDefaultOptions;
    options.optionFlags = WithLanguage(options.optionFlags, c.language);
    ASSERT_EQ(WriteOptionsFile(folder.File("opt.sys").c_str(), options), 0);
    HeadlessKit k;
    KitUseBackend(&k);
    k.QueueMessageBoxAnswer(c.answer);
    EXPECT_EQ(RunProgram(), 0);
    ExitHook = nullptr;
    ASSERT_EQ(k.MessageBoxes().size(), 2u);
    EXPECT_EQ(k.MessageBoxes()[0].text, c.question);
    EXPECT_EQ(k.MessageBoxes()[0].caption, c.caption);
    EXPECT_EQ(k.MessageBoxes()[0].kind, KitMessageYesNo);
    EXPECT_EQ(k.Windowed(), c.windowed);
    EXPECT_EQ(k.Title(), c.title);
    EXPECT_EQ(k.MessageBoxes()[1].text, "DATA.LE7 is of another version (DATA.LE7)");
    EXPECT_EQ(k.MessageBoxes()[1].caption, "迷宮経営SLG -Dreadhallow QR-");
    EXPECT_EQ(k.FramesPresented(), 0);
    EXPECT_EQ(FramePeriodUs, kGameFramePeriodUs);
    EXPECT_EQ(PresentFlags, kPresentEndsFrame);
    EXPECT_STREQ(GetText(SysText, 1), "system test");
    EXPECT_FALSE(std::filesystem::exists(folder.File("save_dhqr_1.dat")));
  }
  KitUseBackend(&kit);
}

TEST_F(StartupTest, ARememberedWindowModeSkipsTheQuestion) {
  struct Case {
    const char* setting;
    bool windowed;
  } cases[] = {{"fullscreen = yes\n", false}, {"FullScreen = No\n", true}};
  for (const Case& c : cases) {
    std::ofstream(folder.File("settings.ini")) << c.setting;
    HeadlessKit k;
    KitUseBackend(&k);
    EXPECT_EQ(RunProgram(), 0);
    // Only the version notice's OK box remains. The key and its yes or no are read whatever their
    // case.
    for (const HeadlessKit::Box& box : k.MessageBoxes())
      EXPECT_EQ(box.kind, KitMessageOk) << c.setting << ": no question";
    EXPECT_EQ(k.Windowed(), c.windowed) << c.setting;
  }
  // The other settings were added for the player to see.
  std::ifstream in(folder.File("settings.ini"));
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  // The second case's file keeps the player's line first, then a line starting with #, then the
  // added keys.
  EXPECT_TRUE(file.starts_with("FullScreen = No\n#")) << file;
  EXPECT_NE(file.find("\nscaling = sharp\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\nranking_server =\n"), std::string::npos) << file;
  KitUseBackend(&kit);
}

// The server an older game wrote as its default, where no server runs,
// becomes none; a server given for the run is used without being stored; a
// value that is no address means none and stays in the file.
TEST_F(StartupTest, TheRankingServerFromTheFileOrTheCommandLine) {
  // file follows the fullscreen line, given is the command-line value (nullptr for none), inUse is
  // the server expected in use, and kept is a line the file must still hold.
  struct Case {
    const char* file;
    const char* given;
    const char* inUse;
    const char* kept;
  } cases[] = {
      {"# The ranking server: host or host:port\nranking_server = 127.0.0.1:47210\n", nullptr, "", "ranking_server =\n"},
      {"ranking_server = 127.0.0.1:47210\n", nullptr, "127.0.0.1:47210", "ranking_server = 127.0.0.1:47210\n"},
      {"ranking_server = rank.example.org\n", "", "", "ranking_server = rank.example.org\n"},
      {"", "10.0.0.2:8080", "10.0.0.2:8080", "ranking_server =\n"},
      {"ranking_server = a b/c\n", nullptr, "", "ranking_server = a b/c\n"},  // reported, kept to mend
  };
  for (const Case& c : cases) {
    std::ofstream(folder.File("settings.ini")) << "fullscreen = no\n" << c.file;
    GiveRankingServer(c.given);
    HeadlessKit k;
    KitUseBackend(&k);
    EXPECT_EQ(RunProgram(), 0);
    ExitHook = nullptr;
    KitUseBackend(&kit);
    GiveRankingServer(nullptr);
    // Checked after the command-line value is cleared, so this reads what the run settled on.
    EXPECT_EQ(RankingServerText(), c.inUse) << c.file;
    EXPECT_EQ(RankingServerSet(), *c.inUse != 0) << c.file;
    std::ifstream in(folder.File("settings.ini"));
    const std::string file{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(file.find(c.kept), std::string::npos) << file;
  }
  // Leaves no ranking server setting behind for later tests.
  UseRankingServerSetting(nullptr);
}

// Shift held as the game starts asks a remembered answer again and keeps the
// new one.
TEST_F(StartupTest, ShiftAtStartAsksAgainAndRemembersTheAnswer) {
  // A stored yes would skip the question, but Shift asks it again. The No answer gives a window
  // and rewrites the file's first line as fullscreen = no.
  std::ofstream(folder.File("settings.ini")) << "fullscreen = yes\n";
  HeadlessKit k;
  KitUseBackend(&k);
  k.SetKey(KitKeyLeftShift, true);
  k.QueueMessageBoxAnswer(0);  // No: a window
  EXPECT_EQ(RunProgram(), 0);
  ExitHook = nullptr;
  ASSERT_FALSE(k.MessageBoxes().empty());
  EXPECT_EQ(k.MessageBoxes()[0].caption, "Dreadhallow QR - Window Setting -");
  EXPECT_TRUE(k.Windowed());
  std::ifstream in(folder.File("settings.ini"));
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  EXPECT_TRUE(file.starts_with("fullscreen = no\n")) << file;
  KitUseBackend(&kit);
}

TEST_F(StartupTest, EndsWithoutTheSystemTextAndSaysWhy) {
  std::filesystem::remove(folder.File("dt/DATA.LE7"));
  HeadlessKit k;
  KitUseBackend(&k);
  // The window question still comes first. The second box is the failure naming DATA.LE7, and
  // RunProgram returns -1.
  k.QueueMessageBoxAnswer(0);
  EXPECT_EQ(RunProgram(), -1);
  ASSERT_EQ(k.MessageBoxes().size(), 2u);
  EXPECT_NE(k.MessageBoxes()[1].text.find("DATA.LE7"), std::string::npos);
  EXPECT_EQ(k.FramesPresented(), 0);
  KitUseBackend(&kit);
}
