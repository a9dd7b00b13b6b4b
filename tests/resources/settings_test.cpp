/*
 * Checks Settings, a parser of "key = value" lines that keeps every line, and the settings file
 * that LoadSettings and SaveSettings manage in the player folder. Parse keeps even the lines it
 * cannot read; lookups take the last line of a key; Set rewrites only that line or appends a new
 * one; Format gives the text back. Typed reads fall back to a default on any bad value, while Set,
 * AddMissing and ReplaceFormerDefault refuse or skip anything that would not read back the same.
 * LoadSettings writes missing defaults with their comments and leaves a complete file untouched.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "resources/settings.h"
#include "platform/program_folders.h"
#include "tests/resources/archive_fixture.h"

namespace {
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file as a player might leave it: an editor's byte-order mark and line
// ends, a section header, a comment, a mistake, someone else's key, a key
// given twice and odd spacing.
constexpr const char* kPlayerFile =
    "\xEF\xBB\xBF[display]\r\n"
    "# my notes\r\n"
    "this line is wrong\r\n"
    "= no key\r\n"
    "bad key = 1\r\n"
    "mod.colour = teal\r\n"
    "Scaling = sharp\r\n"
    "  SCALING\t=  Whole  \r\n"
    "volume=12";

TEST(Settings, KeepsEveryLineAndReadsTheLastOfEachKey) {
  Settings s;
  s.Parse(kPlayerFile);
  // Keys match without regard to case and spacing is trimmed, so the later "SCALING = Whole" wins
  // over "Scaling = sharp" and gives index 1.
  EXPECT_EQ(s.Choice(kSettingScaling, {"sharp", "whole"}), 1);
  EXPECT_EQ(*s.Find("mod.colour"), "teal");
  // A line with no valid key, a key with a space in it, or a section header gives no key at all,
  // yet every one of them is kept.
  EXPECT_EQ(s.Find("this line is wrong"), nullptr);
  EXPECT_EQ(s.Find("bad key"), nullptr);
  EXPECT_EQ(s.Find("display"), nullptr);
  EXPECT_EQ(s.Int("volume", -1, 0, 100), 12);

  // Setting rewrites only the line that counts; the rest stays byte for byte.
  ASSERT_TRUE(s.Set("scaling", "sharp"));
  ASSERT_TRUE(s.Set("server", "example.org:8080"));
  // Only the last SCALING line is rewritten, in the plain "key = value" spacing; the byte-order
  // mark and CR line ends are dropped, and the new key is appended at the end.
  EXPECT_EQ(s.Format(),
            "[display]\n# my notes\nthis line is wrong\n= no key\nbad key = 1\nmod.colour = teal\n"
            "Scaling = sharp\nSCALING = sharp\nvolume=12\nserver = example.org:8080\n");
  // Parsing the formatted text and formatting it again must give the same text, and the appended
  // key is found whatever its case.
  Settings again;
  again.Parse(s.Format());
  EXPECT_EQ(again.Format(), s.Format());
  EXPECT_EQ(*again.Find("SERVER"), "example.org:8080");
}

TEST(Settings, BadValuesGiveTheDefault) {
  struct Case {
    const char* text;
    int choice;  // scaling: sharp 0, whole 1
    int number;  // "n" within 1..99, else -1
  } cases[] = {
      {"", 0, -1},
      {"scaling = whole\nn = 99", 1, 99},
      {"scaling = wholes\nn = 100", 0, -1},
      {"scaling =\nn = 0", 0, -1},
      {"scaling = whole # comment\nn = 12abc", 0, -1},
      {"n = -5", 0, -1},
      {"n = 99999999999999999999", 0, -1},
      {"n = +7", 0, -1},
      {"n = 7", 0, 7},
  };
  // Values must match a choice exactly and numbers must be plain digits in range: "wholes", an
  // inline "# comment", "12abc", a sign, 0, 100 or a number too big all give the default.
  for (const Case& c : cases) {
    Settings s;
    s.Parse(c.text);
    EXPECT_EQ(s.Choice("scaling", {"sharp", "whole"}), c.choice) << c.text;
    EXPECT_EQ(s.Int("n", -1, 1, 99), c.number) << c.text;
  }
}

TEST(Settings, RefusesKeysAndValuesThatWouldNotReadBack) {
  Settings s;
  // Keys with spaces, "=", line breaks or a leading "#", and values with outer spaces, tabs or
  // line breaks, would parse back differently, so Set refuses them and changes nothing.
  for (const char* key : {"", "two words", "a=b", "line\nbreak", "#hash"}) EXPECT_FALSE(s.Set(key, "1")) << key;
  for (const char* value : {" padded", "padded ", "two\nlines", "tab\tinside"}) EXPECT_FALSE(s.Set("k", value));
  EXPECT_TRUE(s.Set("k", ""));
  EXPECT_EQ(s.Format(), "k =\n");
  // AddMissing returns false for a key already present and for an invalid key, and adds no line in
  // either case.
  EXPECT_FALSE(s.AddMissing("k", "2", "# k"));
  EXPECT_FALSE(s.AddMissing("bad key", "2", "# k"));
  EXPECT_EQ(s.Format(), "k =\n");
}

// A default the game once wrote follows the new one; a value the player chose
// (another value, or the same under a comment the player wrote) stays.
TEST(Settings, AFormerDefaultAsWrittenFollowsTheNewOne) {
  struct Case {
    const char* file;
    bool replaced;
    const char* after;
  } cases[] = {
      {"# old\nk = 1\nx = 2\n", true, "# new\nk =\nx = 2\n"},
      {"# old\nk = 9\n", false, "# old\nk = 9\n"},
      {"# mine\nk = 1\n", false, "# mine\nk = 1\n"},
      {"k = 1\n", false, "k = 1\n"},
      {"# old\n", false, "# old\n"},
  };
  for (const Case& c : cases) {
    Settings s;
    s.Parse(c.file);
    // Replacement needs both the former default value and the former comment right above it; then
    // comment and value are both rewritten, the empty new value appearing as "k =". A changed
    // value, a changed comment or no comment keeps the line, and an absent key gives false.
    EXPECT_EQ(s.ReplaceFormerDefault("k", "1", "# old", "", "# new"), c.replaced) << c.file;
    EXPECT_EQ(s.Format(), c.after) << c.file;
  }
}

class SettingsFileTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    // Settings live in the player folder, which SetUp points at the fixture's temporary folder.
    SetPlayerDirectory(dir.path().c_str());
    path = dir.File(kSettingsFileName);
  }
  std::string path;
};

constexpr SettingDefault kScaling{kSettingScaling, "sharp", "# scaling"};
constexpr SettingDefault kFullScreen{kSettingFullScreen, "ask", "# full screen"};

TEST_F(SettingsFileTest, AMissingFileIsWrittenWithEverySetting) {
  LoadSettings({kScaling, kFullScreen});
  // A missing file is written with a header line and each default preceded by its comment.
  EXPECT_EQ(ReadAll(path),
            "# Dreadhallow QR settings: one \"key = value\" a line\n# scaling\nscaling = sharp\n"
            "# full screen\nfullscreen = ask\n");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(SettingsFileTest, APlayersFileKeepsItsLinesAndGainsOnlyMissingSettings) {
  std::ofstream(path, std::ios::binary) << "scaling = blurry\nextra = 1\n";
  LoadSettings({kScaling, kFullScreen});
  // The unknown value "blurry" reads as the default index 0 but stays in the file; only the
  // missing fullscreen key and its comment are appended.
  EXPECT_EQ(GameSettings.Choice(kSettingScaling, {"sharp", "whole"}), 0);
  const std::string written = ReadAll(path);
  EXPECT_EQ(written, "scaling = blurry\nextra = 1\n# full screen\nfullscreen = ask\n");

  // Complete now: loading again leaves the file as it is.
  std::filesystem::last_write_time(path, std::filesystem::file_time_type{});
  LoadSettings({kScaling, kFullScreen});
  EXPECT_EQ(std::filesystem::last_write_time(path), std::filesystem::file_time_type{});
  EXPECT_EQ(ReadAll(path), written);
}

TEST_F(SettingsFileTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  std::ofstream(path, std::ios::binary) << "scaling = whole\n";
  LoadSettings({kScaling});
  const std::string before = ReadAll(path);
  // A folder at the temporary file's path makes the save fail before anything replaces the
  // settings file.
  std::filesystem::create_directories(path + ".tmp" + std::to_string(getpid()));
  ASSERT_TRUE(GameSettings.Set(kSettingScaling, "sharp"));
  EXPECT_EQ(SaveSettings(), -1);
  EXPECT_EQ(ReadAll(path), before);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].kind, ResourceError::kWriteFailed);
  EXPECT_EQ(Reports()[0].subject, path);
}
}  // namespace
