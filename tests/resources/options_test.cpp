/*
 * Checks the options record in opt.sys: first-start defaults, the language taken from the locale
 * variables, byte-exact round trips, files of odd length, failed writes, and the atomic writer and
 * GamePath beneath them. OptionsTest points the player folder at a temporary folder and zeroes the
 * global Options before each test. LoadOptions fills Options from the file or from defaults, and
 * SaveOptions writes it back; a folder placed at the temporary file's path is how a write is made
 * to fail. LocaleVariables sets LC_ALL, LC_MESSAGES and LANG for one scope and restores them when
 * it is destroyed, so no case leaks its locale into the next.
 */
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/program_folders.h"
#include "resources/file_write.h"
#include "resources/game_file.h"
#include "resources/options.h"
#include "tests/resources/archive_fixture.h"

namespace {
// Reads a whole file as raw bytes; a file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class OptionsTest : public ArchiveTest {
 protected:
  // Points the player folder at the fixture's temporary folder so opt.sys is read and written
  // there, and zeroes the global Options so no test sees another's values.
  void SetUp() override {
    ArchiveTest::SetUp();
    SetPlayerDirectory(dir.path().c_str());
    optionsPath = dir.File("opt.sys");
    Options = {};
  }
  std::string optionsPath;
};

// Sets the three locale variables (null: unset) and puts them back after.
class LocaleVariables {
 public:
  // Saves all three old values before setting any of them, so the destructor can put back exactly
  // what was there.
  LocaleVariables(const char* all, const char* messages, const char* lang) {
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(kNames[i]);
      saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    Set(0, all);
    Set(1, messages);
    Set(2, lang);
  }
  ~LocaleVariables() {
    // Restores in the same index order, unsetting each variable that had no value before.
    for (int i = 0; i < 3; ++i) Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  static void Set(int i, const char* value) {
    if (value) setenv(kNames[i], value, 1);
    else unsetenv(kNames[i]);
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[3];
};

TEST_F(OptionsTest, AMissingFileGivesTheDefaultsAndANewFile) {
  const LocaleVariables japanese("ja_JP.UTF-8", nullptr, nullptr);
  LoadOptions();
  // With no file, LoadOptions supplies these defaults, and only the language comes from the
  // locale.
  EXPECT_EQ(Options.musicVolume, 240);
  EXPECT_EQ(Options.effectsVolume, 255);
  EXPECT_EQ(OptionLanguage(Options.optionFlags), 1) << "Japanese";
  EXPECT_EQ(Options.setupCount, 0u) << "the first-run options screen comes up";
  EXPECT_EQ(Options.optionFlags, 0x26403u);
  // The missing file is created at once with the twelve-byte record of these defaults, so the next
  // start finds it.
  EXPECT_EQ(ReadAll(optionsPath), std::string("\x03\x64\x02\x00\x00\x00\x00\x00\xF0\xFF\x00\x00", 12));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(OptionsTest, AFirstStartTakesTheLanguageOfTheLocale) {
  // LC_ALL is looked at first, then LC_MESSAGES, then LANG: with LC_ALL "C" the Japanese values
  // behind it are never reached and the language is 0, while "ja" alone is enough for 1; no
  // variables at all, or a C locale, give 0.
  const struct {
    const char *all, *messages, *lang;
    int language;
  } cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", 1}, {nullptr, nullptr, "en_GB.UTF-8", 0}, {nullptr, nullptr, nullptr, 0},
      {"", "ja_JP", "en_US", 1},             // the first one set and not empty decides
      {"C", "ja_JP", "ja_JP", 0},           {"ja", nullptr, nullptr, 1}, {nullptr, nullptr, "C.UTF-8", 0},
  };
  for (const auto& c : cases) {
    const LocaleVariables locale(c.all, c.messages, c.lang);
    // Removing the file before each case makes every load a first start, which is the only time
    // the locale decides.
    std::filesystem::remove(optionsPath);
    Options = {};
    LoadOptions();
    EXPECT_EQ(OptionLanguage(Options.optionFlags), c.language) << (c.lang ? c.lang : "-");
    OptionsRecord stored;
    ASSERT_EQ(ReadOptionsFile(optionsPath.c_str(), &stored), 0);
    EXPECT_EQ(stored.optionFlags, Options.optionFlags) << "written at once";
  }
  // A file that exists keeps its language whatever the locale says.
  const LocaleVariables english(nullptr, nullptr, "en_US.UTF-8");
  Options = {};
  std::filesystem::remove(optionsPath);
  // The stored record says Japanese while the locale says English; loading must keep the stored 1.
  ASSERT_EQ(WriteOptionsFile(optionsPath.c_str(), {WithLanguage(0x26403, 1), 1, 1, 1, {0, 0}}), 0);
  LoadOptions();
  EXPECT_EQ(OptionLanguage(Options.optionFlags), 1);
}

TEST_F(OptionsTest, SavedBytesLoadBackUnchanged) {
  Options = {WithDifficulty(WithSaveSlot(WithLanguage(0x26403, 0), 9), 4), 3, 17, 0, {0, 0}};
  ASSERT_EQ(SaveOptions(), 0);
  const std::string saved = ReadAll(optionsPath);
  ASSERT_EQ(saved.size(), 12u);
  Options = {};
  LoadOptions();
  EXPECT_EQ(OptionSaveSlot(Options.optionFlags), 9);
  EXPECT_EQ(OptionLanguage(Options.optionFlags), 0);
  EXPECT_EQ(OptionDifficulty(Options.optionFlags), 4);
  EXPECT_EQ(Options.setupCount, 3u);
  EXPECT_EQ(Options.musicVolume, 17);
  // A second save of the loaded values must reproduce the first file byte for byte, so no field is
  // altered on its way through memory.
  ASSERT_EQ(SaveOptions(), 0);
  EXPECT_EQ(ReadAll(optionsPath), saved);
}

TEST_F(OptionsTest, AShortOrLongFileIsTakenAsItStands) {
  // Loading starts from the defaults and lays the file's bytes over them: the first four set
  // optionFlags to 1, the fifth gives setupCount 5, and musicVolume, past the end, keeps its
  // default 240.
  std::ofstream(optionsPath, std::ios::binary) << std::string("\x01\x00\x00\x00\x05", 5);
  LoadOptions();
  EXPECT_EQ(Options.optionFlags, 1u);
  EXPECT_EQ(Options.setupCount, 5u);
  EXPECT_EQ(Options.musicVolume, 240);
  EXPECT_EQ(ReadAll(optionsPath).size(), 5u) << "a file that opened is not rewritten";

  // Twenty bytes of 0x07: every field within the record takes 0x07 bytes.
  std::ofstream(optionsPath, std::ios::binary) << std::string(20, '\x07');
  LoadOptions();
  EXPECT_EQ(Options.musicVolume, 7);
  EXPECT_EQ(Options.optionFlags, 0x07070707u);
}

TEST_F(OptionsTest, AFailedWriteKeepsTheOldFileAndTheOptionsInMemory) {
  std::ofstream(optionsPath, std::ios::binary) << std::string(12, '\x01');
  // A folder where the temporary file would go makes the write fail half way.
  std::filesystem::create_directories(optionsPath + ".tmp" + std::to_string(getpid()));
  Options.musicVolume = 99;
  // SaveOptions returns -1, keeps the in-memory 99, leaves the old twelve bytes alone and files
  // exactly one kWriteFailed report naming the options path.
  EXPECT_EQ(SaveOptions(), -1);
  EXPECT_EQ(Options.musicVolume, 99);
  EXPECT_EQ(ReadAll(optionsPath), std::string(12, '\x01'));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].kind, ResourceError::kWriteFailed);
  EXPECT_EQ(Reports()[0].subject, optionsPath);
}

TEST_F(OptionsTest, AWriteThatCannotBeRenamedLeavesNothingBehind) {
  std::filesystem::create_directories(optionsPath + "/inside");  // a non-empty folder in the way
  EXPECT_EQ(WriteFileAtomically(optionsPath.c_str(), "x", 1), -1);
  size_t entries = 0;
  // Only the blocking folder may remain, so a failed rename must also remove the temporary file
  // written before it.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST_F(OptionsTest, WritingThroughALinkKeepsTheLink) {
  const std::string target = dir.File("real.sys"), link = dir.File("link.sys"), device = dir.File("null");
  std::ofstream(target) << "old";
  std::filesystem::create_symlink(target, link);
  // Writing through the link puts the new bytes in the target and leaves the link itself a link.
  ASSERT_EQ(WriteFileAtomically(link.c_str(), "new", 3), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadAll(target), "new");
  // A device is written in place, not replaced by a file.
  std::filesystem::create_symlink("/dev/null", device);
  ASSERT_EQ(WriteFileAtomically(device.c_str(), "x", 1), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(device));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// Only "le7" and "dll" in all lower or all upper case go to the data folder's dt, so "Le7" falls
// to the player folder; "QR" and "csv" get their own subfolders of the player folder, and
// "a.b.le7" has the extension "b.le7", so it is not taken as an archive.
TEST(GamePath, TheExtensionAfterTheFirstDotPicksTheFolder) {
  SetDataDirectory("/game");
  SetPlayerDirectory("/home/p");
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {{"DATA.LE7", "/game/dt/DATA.LE7"}, {"data.le7", "/game/dt/data.le7"},
                        {"x.Le7", "/home/p/x.Le7"},        {"kit.dll", "/game/dt/kit.dll"},
                        {"a.QR", "/home/p/QR/a.QR"},       {"t.csv", "/home/p/CSV/t.csv"},
                        {"a.b.le7", "/home/p/a.b.le7"},    {"opt.sys", "/home/p/opt.sys"},
                        {"noext", "/home/p/noext"}};
  for (const Case& c : cases) EXPECT_STREQ(GamePath(c.name), c.path) << c.name;
  // Without an override both are the program's own folder.
  SetDataDirectory(nullptr);
  SetPlayerDirectory("");
  EXPECT_EQ(std::string(GamePath("DATA.LE7")), std::string(ProgramDirectory()) + "/dt/DATA.LE7");
  EXPECT_EQ(std::string(GamePath("opt.sys")), std::string(ProgramDirectory()) + "/opt.sys");
}
}  // namespace
