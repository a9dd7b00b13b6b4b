// Loading string tables, the data version and the fonts from archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "font_fixture.h"
#include "platform/program_folders.h"
#include "resources/archive.h"
#include "resources/archive_writer.h"
#include "resources/error_report.h"
#include "tests/support/headless.h"
#include "text/font.h"
#include "text/text_table.h"

namespace {

// Keeps only the kind of each reported resource error; SetUp clears it and installs Record, so a
// test sees just its own reports.
std::vector<ResourceError> g_reported;
void Record(ResourceError kind, const char*, const char*) { g_reported.push_back(kind); }

// Turns text into archive bytes as they stand, so strings with raw bytes such as "\x82\xA0" are
// stored unchanged.
ArchiveSource File(const std::string& path, const std::string& text) {
  return {path, std::vector<uint8_t>(text.begin(), text.end())};
}
ArchiveSource File(const std::string& path, std::vector<uint8_t> bytes) { return {path, std::move(bytes)}; }

class TextLoading : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetDataDirectory(dir.path().c_str());
    // Write puts every archive under dt, so that folder must exist before any test writes one.
    std::filesystem::create_directories(dir.path() / "dt");
    g_reported.clear();
    SetResourceErrorReporter(Record);
  }
  void TearDown() override {
    SetResourceErrorReporter(nullptr);
    CloseArchive();
    HeadlessTest::TearDown();
  }
  // The root given here is the prefix of entry names, as "DATA\\sys.txt" in archive root "DATA"
  // shows; the ASSERT only returns from Write, not from the test.
  void Write(const char* archive, const char* root, const std::vector<ArchiveSource>& files) {
    ASSERT_EQ(WriteArchive(root, files, (dir.path() / "dt" / archive).c_str()), 0);
  }
  TempDir dir;
};

// Every font file; `skip` leaves one out, `pffSize` sets both advance files' size.
std::vector<ArchiveSource> FontFiles(const std::string& skip = "", size_t pffSize = kPffSize) {
  std::vector<ArchiveSource> files;
  std::vector<FixtureCell> letters(68, BlockCell(10, 10, 4, 2, 1));
  for (int a = 0; a < kAlphabetCount; ++a) files.push_back(File("font_alf0" + std::to_string(a) + ".v12", MakeV12(letters)));
  files.push_back(File("font_num.v12", MakeV12(std::vector<FixtureCell>(192, BlockCell(8, 8, 1, 1, 1)))));
  files.push_back(File("font_kana.v12", MakeV12({BlockCell(8, 8, 1, 1, 1)})));
  for (const char* name : {"FONT_TAKE3.V12", "FONT_TAKE4.V12"})
    files.push_back(File(name, MakeV12(std::vector<FixtureCell>(2, BlockCell(20, 20, 3, 3, 255)))));
  // Every advance byte is 7, which is why TextFonts[1].advance['A'] reads 7.
  std::vector<uint8_t> pff(pffSize, 7);
  files.push_back(File("pf_TAKE3.pff", pff));
  files.push_back(File("pf_TAKE4.pff", pff));
  // Every path is non-empty, so the default skip of "" removes nothing.
  std::erase_if(files, [&](const ArchiveSource& f) { return f.path == skip; });
  return files;
}

}  // namespace

TEST_F(TextLoading, LanguagesLoadFromTheirFiles) {
  Write("DATA3.LE7", "DATA3",
        {File("jp.txt", "\x82\xA0\r\n;c\r\nJ1"), File("eng.txt", "E0\r\nE1"), File("hero_data.txt", "H0")});
  LoadLanguage(1);
  EXPECT_STREQ(GetText(GameText, 0), "\x82\xA0");
  EXPECT_STREQ(GetText(GameText, 1), "J1");
  EXPECT_STREQ(GetText(HeroProfileText, 0), "H0");
  LoadLanguage(0);
  EXPECT_STREQ(GetText(GameText, 1), "E1");
  EXPECT_STREQ(GetText(HeroProfileText, 0), "H0");  // English leaves it alone
  // An empty name means the archive was closed after loading.
  EXPECT_STREQ(OpenArchiveName(), "");
  // Without the archive every text is " ".
  std::filesystem::remove(dir.path() / "dt" / "DATA3.LE7");
  // With the archive gone the load fails: the table is emptied, every index falls back to " " and
  // an error is reported.
  LoadLanguage(0);
  EXPECT_EQ(GameText.count, 0);
  EXPECT_STREQ(GetText(GameText, 0), " ");
  EXPECT_FALSE(g_reported.empty());
}

TEST_F(TextLoading, MissingEntryEmptiesTheTable) {
  Write("DATA.LE7", "DATA", {File("sys.txt", "S0\r\nS1")});
  // A failed load returns -1 and also empties a table that an earlier load filled, with exactly
  // one kEntryMissing report.
  ASSERT_EQ(LoadTextTable(SysText, "DATA\\sys.txt", "DATA.LE7"), 0);
  EXPECT_EQ(SysText.count, 2);
  EXPECT_EQ(LoadTextTable(SysText, "DATA\\none.txt", "DATA.LE7"), -1);
  EXPECT_EQ(SysText.count, 0);
  ASSERT_EQ(g_reported.size(), 1u);
  EXPECT_EQ(g_reported[0], ResourceError::kEntryMissing);
}

TEST_F(TextLoading, DataVersion) {
  const struct {
    const char* content;
    int result;
  } cases[] = {{"175 1", 0}, {"175 1\r\n", 0}, {"  175\r\n1", 0}, {"175 2", 1}, {"174 1", 1}, {"175", 1}, {"", 1}};
  for (const auto& c : cases) {
    Write("DATA.LE7", "DATA", {File("ver.txt", c.content)});
    EXPECT_EQ(CheckDataVersion(), c.result) << c.content;
  }
  // No ver.txt in the archive, or no archive at all, gives 255.
  Write("DATA.LE7", "DATA", {File("other.txt", "175 1")});
  EXPECT_EQ(CheckDataVersion(), 255);
  std::filesystem::remove(dir.path() / "dt" / "DATA.LE7");
  EXPECT_EQ(CheckDataVersion(), 255);
}

TEST_F(TextLoading, FontsLoadWholeOrFail) {
  Write("DATA.LE7", "DATA", FontFiles());
  ASSERT_EQ(LoadFonts(), 0);
  EXPECT_STREQ(OpenArchiveName(), "");
  EXPECT_EQ(TextFonts[1].advance['A'], 7);
  EXPECT_EQ(TextFonts[1].advance[0x4081], 16);
  EXPECT_EQ(TextFonts[0].lineHeight, 18);
  EXPECT_EQ(TextFonts[0].tintBase, TextFonts[0].tints);
  EXPECT_EQ(AlphaWidth(0, 0), 3);
  EXPECT_EQ(AlphaWidth(7, 0), 5);
  EXPECT_EQ(KanaFont.cellCount(), 1);

  // One missing font fails the whole load with kEntryMissing, and the archive is still closed
  // afterwards.
  Write("DATA.LE7", "DATA", FontFiles("font_kana.v12"));
  EXPECT_EQ(LoadFonts(), -1);
  EXPECT_STREQ(OpenArchiveName(), "");
  ASSERT_FALSE(g_reported.empty());
  EXPECT_EQ(g_reported.back(), ResourceError::kEntryMissing);

  // An advance file of 1000 bytes is shorter than kPffSize, so the load fails with kCorrupt.
  Write("DATA.LE7", "DATA", FontFiles("", 1000));
  EXPECT_EQ(LoadFonts(), -1);
  EXPECT_EQ(g_reported.back(), ResourceError::kCorrupt);
  // A longer advance file is fine: only its first 65536 bytes are used.
  Write("DATA.LE7", "DATA", FontFiles("", kPffSize + 10));
  EXPECT_EQ(LoadFonts(), 0);
}
