// Saving from the dungeon screen (Ctrl+S and the backup save): the banner
// stays long enough to be read, and the ticker says the game was saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/program_folders.h"
#include "sim/effects.h"
#include "tests/support/dungeon_scene.h"
#include "tests/support/headless.h"
#include "tests/ui/ui_fixture.h"
#include "ui/game_screen.h"
#include "ui/panels.h"

namespace {
// Each test saves into a fresh temporary folder, on a dug floor, with language 0 loaded, so the
// banner text and the save files come out the same on every run.
class SavingTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    LoadLanguage(0);
    SetPlayerDirectory(folder.path().c_str());
    dungeon_scene::BuildDugFloor(3);
  }
  void TearDown() override {
    // Clears the player directory before the base teardown, so nothing written later lands in this
    // fixture's folder.
    SetPlayerDirectory(nullptr);
    UiTest::TearDown();
  }
  TempDir folder;
};

TEST_F(SavingTest, TheBannerStaysWhileTheGameIsSavedAndTheTickerSaysSo) {
  // Offset 0 is Ctrl+S and 1 is the backup save; the file checked is save_dhqr_1.dat or
  // save_dhqr_2.dat.
  for (int slotOffset : {0, 1}) {
    SCOPED_TRACE(slotOffset ? "backup" : "Ctrl+S");
    // A new kit restarts the frame count, so the frames 1 to 59 hooked below are counted from this
    // save.
    FreshKit();
    PaintBackground(FrameSurface);
    // The expected banner is drawn off-screen over a copy of the same background; the last field
    // is the row pitch in bytes.
    std::vector<Pixel> banner(FrameSurface.pixels, FrameSurface.pixels + kScreenWidth * kScreenHeight);
    DrawBanner({banner.data(), 0, 0, kScreenWidth, kScreenHeight, kScreenWidth * int(sizeof(Pixel))},
               GetText(GameText, 461));
    int shown = 0;
    for (int f = 1; f < 60; ++f) At(f, [&](HeadlessKit& k) { shown += k.LastFrame() == banner; });
    // With the ticker emptied first, a nonzero first character can only have come from the save.
    ClearTicker();
    EXPECT_EQ(QuickSave(slotOffset), 0);
    EXPECT_GE(shown, 10) << "frames that showed the banner";
    EXPECT_TRUE(std::filesystem::exists(folder.File("save_dhqr_" + std::to_string(1 + slotOffset) + ".dat")));
    EXPECT_NE(Ticker().lines[0][0], 0) << "the ticker's word on the save";
  }
}
}  // namespace
