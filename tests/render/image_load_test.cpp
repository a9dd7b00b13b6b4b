// Pictures loaded from the game's archive: found, missing and damaged entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/program_folders.h"
#include "render/image_load.h"
#include "resources/archive.h"
#include "resources/archive_writer.h"
#include "resources/error_report.h"
#include "tests/render/image_fixtures.h"
#include "tests/support/headless.h"

using namespace fixture;

namespace {
class ImageLoadTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Archives are looked up under the temporary directory, in its dt folder.
    SetDataDirectory(dir.path().c_str());
    // Silences error reports; the loads' return values are what get checked.
    SetResourceErrorReporter([](ResourceError, const char*, const char*) {});
    std::filesystem::create_directories(dir.path() / "dt");
    std::vector<uint8_t> damaged = V12File({ArtCell({"AB"}, 0, 0)});
    // Drops the last byte so that cell's last row is cut short.
    damaged.pop_back();
    // A 2 x 1 picture whose pixels are 5 and 6.
    std::vector<uint8_t> vh = {0, 0, 0, 0, 2, 0, 1, 0, 5, 0, 6, 0};
    // A screen-cell file that holds no cells.
    std::vector<uint8_t> vha = {0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(WriteArchive("DATA",
                           {{"main.v12", V12File({ArtCell({"AB"}, 0, 0)})},
                            {"bad.v12", damaged},
                            {"bg.vh", vh},
                            {"main.vha", vha}},
                           (dir.path() / "dt" / "DATA.LE7").c_str()),
              0);
  }
  void TearDown() override {
    // Closes any archive that is still open before the data directory it came from is reset.
    CloseArchive();
    SetResourceErrorReporter(nullptr);
    SetDataDirectory(nullptr);
    HeadlessTest::TearDown();
  }
  TempDir dir;
};
}  // namespace

TEST_F(ImageLoadTest, LoadsFromTheImageArchiveAndKeepsContentsOnFailure) {
  CV12HF sheet;
  // The part before the backslash names the archive, and the rest names the entry inside it.
  ASSERT_EQ(LoadV12("DATA\\main.v12", sheet), 0);
  EXPECT_EQ(sheet.cellCount(), 1);
  EXPECT_STREQ(OpenArchiveName(), "");  // opened for the load only
  const std::vector<uint8_t> loaded = sheet.data;
  EXPECT_EQ(LoadV12("DATA\\missing.v12", sheet), -1);
  EXPECT_EQ(LoadV12("DATA\\bad.v12", sheet), -1);
  // A missing entry and a damaged one both fail and leave the loaded bytes alone.
  EXPECT_EQ(sheet.data, loaded);

  PictureVH picture;
  ASSERT_EQ(LoadVH("DATA\\bg.vh", picture), 0);
  EXPECT_EQ(picture.width, 2);
  EXPECT_EQ(picture.pixels[1], 6);
  CVHA screen;
  ASSERT_EQ(LoadVHA("DATA\\main.vha", screen), 0);
  EXPECT_EQ(screen.cellCount(), 0);
}
