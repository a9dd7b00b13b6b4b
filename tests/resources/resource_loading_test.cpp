/*
 * Checks the loaders that read fonts, picture sheets and sounds from the built DATA.LE7: start-up,
 * title and game images, and what happens when one archive entry is missing. ResourceLoadingTest
 * installs Collect as the resource error reporter for each test and removes it in TearDown, so
 * every missing entry lands in g_missing. UseArchiveWithout copies every entry but one into a new
 * archive in a folder of its own and switches the data folder there. Each loader is expected to
 * close the archive it opened, shown by OpenArchiveName giving an empty name afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_folders.h"
#include "resources/archive.h"
#include "resources/archive_writer.h"
#include "resources/error_report.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "text/font.h"
#include "tests/support/built_data.h"

namespace {
// Collect is a plain function handed to SetResourceErrorReporter, so its findings go to this
// global, which SetUp clears.
std::vector<std::string> g_missing;
void Collect(ResourceError kind, const char* subject, const char*) {
  if (kind == ResourceError::kEntryMissing) g_missing.push_back(PrintableArchiveName(subject));
}

class ResourceLoadingTest : public BuiltDataTest {
 protected:
  void SetUp() override {
    BuiltDataTest::SetUp();
    g_missing.clear();
    SetResourceErrorReporter(Collect);
  }
  void TearDown() override {
    // The reporter is removed so later tests do not write into g_missing, and sounds are unloaded
    // so each test starts without them.
    SetResourceErrorReporter(nullptr);
    UnloadAllSounds();
    BuiltDataTest::TearDown();
  }
  // The built DATA.LE7 without one entry, in a program folder of its own.
  void UseArchiveWithout(const std::string& dropped) {
    ASSERT_EQ(OpenArchive("DATA.LE7", 0), 0);
    std::vector<ArchiveSource> files;
    for (const ArchiveEntryInfo& entry : ListArchive()) {
      const std::string path = PrintableArchiveName(entry.path).substr(5);  // "DATA\" off
      if (path == dropped) continue;
      ByteBuffer bytes;
      ASSERT_EQ(ReadArchiveEntry(entry, &bytes), ArchiveLookup::kFound);
      std::string folder = path;
      // Archive paths use backslashes; the writer takes folder paths with forward slashes.
      for (char& c : folder) if (c == '\\') c = '/';
      files.push_back({folder, {bytes.data.get(), bytes.data.get() + bytes.size}});
    }
    // The source archive is closed before the copy is written and before the data folder is
    // switched to it.
    CloseArchive();
    std::filesystem::create_directories(folder.path() / "dt");
    ASSERT_EQ(WriteArchive("DATA", files, folder.File("dt/DATA.LE7").c_str()), 0);
    SetDataDirectory(folder.path().c_str());
  }
  TempDir folder;
};
}  // namespace

TEST_F(ResourceLoadingTest, StartUpLoadsFontsSheetsAndEffects) {
  ASSERT_EQ(LoadStartupResources(), 0);
  EXPECT_GT(AlphaFonts[7].cellCount(), 0);
  EXPECT_GT(TextFonts[1].sheet.cellCount(), 0);
  for (const CV12HF* sheet : {&SystemSheet, &CursorSheet, &MessageBoxSheet, &EffectSheet})
    EXPECT_GT(sheet->cellCount(), 0);
  EXPECT_GE(SoundSlotHandle(43), 0);
  EXPECT_STREQ(OpenArchiveName(), "");  // every step closes what it opened
  EXPECT_TRUE(g_missing.empty());
}

TEST_F(ResourceLoadingTest, AMissingAlphabetStopsStartUpAfterTheOnesBeforeIt) {
  UseArchiveWithout("font_alf03.v12");
  // Releasing every alphabet first means a nonzero cell count proves this run loaded it, not an
  // earlier test.
  for (CV12HF& alphabet : AlphaFonts) alphabet.Release();
  EXPECT_EQ(LoadStartupResources(), -1);
  // Alphabets load in order: 2 comes before the missing 3, 3 fails, and 4 after it is never tried.
  EXPECT_GT(AlphaFonts[2].cellCount(), 0);
  EXPECT_EQ(AlphaFonts[3].cellCount(), 0);
  EXPECT_EQ(AlphaFonts[4].cellCount(), 0);
  ASSERT_EQ(g_missing.size(), 1u);
  EXPECT_EQ(g_missing[0], "DATA\\font_alf03.v12");
}

TEST_F(ResourceLoadingTest, TheGameReplacesTheTitlePicturesWithABlankCanvas) {
  ASSERT_EQ(LoadTitleImages(), 0);
  EXPECT_EQ(ScenePictures[0].width, 960);
  EXPECT_NE(ScenePictures[0].pixels[960 * 270 + 480], 0);  // the title picture is not black in the middle
  EXPECT_FALSE(ScenePictures[1].data.empty());
  EXPECT_GT(MainSheet.cellCount(), 0);

  ASSERT_EQ(LoadGameImages(), 0);
  ASSERT_EQ(ScenePictures[0].width, 960);
  ASSERT_EQ(ScenePictures[0].height, 540);
  // Pixel 960 * 270 + 480 is row 270, column 480, the middle of a 960 by 540 picture; a pitch of
  // 1920 bytes for 960 pixels is two bytes a pixel, and the blank canvas is zero there.
  EXPECT_EQ(ScenePictures[0].pitchBytes, 1920);
  EXPECT_EQ(ScenePictures[0].pixels[960 * 270 + 480], 0);
  EXPECT_TRUE(ScenePictures[1].data.empty());  // the opening picture is freed
  EXPECT_GT(MainSheet.cellCount(), 0);         // the interface sheet stays for the game
  EXPECT_GT(MainCells.cellCount(), 0);
  EXPECT_GT(UnitSheet.cellCount(), 0);
  EXPECT_EQ(HeightShading.height, 14);
  EXPECT_STREQ(OpenArchiveName(), "");
}

TEST_F(ResourceLoadingTest, AMissingGamePictureFailsTheStep) {
  UseArchiveWithout("chr.v12");
  EXPECT_EQ(LoadGameImages(), -1);
  ASSERT_EQ(g_missing.size(), 1u);
  EXPECT_EQ(g_missing[0], "DATA\\chr.v12");
  EXPECT_STREQ(OpenArchiveName(), "");
}
