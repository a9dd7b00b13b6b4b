// What the catalogues tell the player besides the cards' pictures: every
// number on a card has its word or icon, the help panel names the icons the
// cards use, and the research notice points at the item under research.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dungeon/content_tables.h"
#include "platform/kit_keys.h"
#include "render/cell_draw.h"
#include "render/image_load.h"
#include "tests/support/screen_kit.h"
#include "tests/ui/dungeon_view_fixture.h"
#include "text/text_table.h"
#include "ui/catalogue.h"
#include "ui/item_cards.h"
#include "ui/item_screen.h"

namespace {
class CatalogueLabelsTest : public DungeonViewTest {
 protected:
  void SetUp() override {
    DungeonViewTest::SetUp();
    ASSERT_EQ(LoadV12("DATA\\mes_box.v12", MessageBoxSheet), 0);
    LoadLanguage(0);
    dungeon_scene::BuildDugFloor(7);
    RecountDungeon();
  }
  static Pixel At(const Surface& s, int x, int y) { return s.pixels[static_cast<size_t>(y) * s.width + x]; }
  // Whether anything was drawn in the rectangle over the bare card cell at (x, y).
  static bool DrawnOver(int cell, int x, int y, const Rect& r) {
    std::vector<Pixel> card(FrameSurface.pixels, FrameSurface.pixels + kScreenWidth * kScreenHeight);
    DrawCell(MainSheet, FrameSurface, FrameSurface, x, y, cell);
    bool differs = false;
    for (int py = r.y; py < r.y + r.height; ++py)
      for (int px = r.x; px < r.x + r.width; ++px)
        differs = differs || card[static_cast<size_t>(py) * kScreenWidth + px] != At(FrameSurface, px, py);
    std::copy(card.begin(), card.end(), FrameSurface.pixels);
    return differs;
  }
};
}  // namespace

TEST_F(CatalogueLabelsTest, EveryNumberOnACardHasItsWord) {
  constexpr int kX = 100, kY = 100;
  State().TrapAvailable[0] = 1;
  ClearFrame();
  DrawTrapCard(FrameSurface, kX, kY, 0);
  EXPECT_TRUE(DrawnOver(69, kX, kY, {kX + 230, kY + 12, 50, 16})) << "damage";
  EXPECT_TRUE(DrawnOver(69, kX, kY, {kX + 345, kY + 12, 40, 16})) << "range";
  EXPECT_TRUE(DrawnOver(69, kX, kY, {kX + 300, kY + 42, 72, 16})) << "build speed";
  ClearFrame();
  DrawItemCard(FrameSurface, kX, kY, 0, false);
  EXPECT_TRUE(DrawnOver(68, kX, kY, {kX + 250, kY + 39, 64, 16})) << "build speed";
  EXPECT_TRUE(DrawnOver(68, kX, kY, {kX + 190, kY + 6, 40, 16})) << "boxes left";
}

// A locked trap's unlock price shows its currencies: the coin and the
// crystal the available cards use.
TEST_F(CatalogueLabelsTest, ALockedTrapsPriceShowsItsCurrencies) {
  constexpr int kX = 100, kY = 100;
  ClearFrame();
  DrawCell(MainSheet, FrameSurface, FrameSurface, kX, kY, 70);
  bool coin = false, crystal = false;
  const Pixel board = At(FrameSurface, kX + 140, kY + 45);
  for (int dy = -5; dy <= 5; ++dy)
    for (int dx = -5; dx <= 5; ++dx) {
      coin = coin || At(FrameSurface, kX + 169 + dx, kY + 45 + dy) != board;
      crystal = crystal || At(FrameSurface, kX + 276 + dx, kY + 45 + dy) != board;
    }
  EXPECT_TRUE(coin);
  EXPECT_TRUE(crystal);
}

// The crystal marks the Essence price, beside the coin; the build-speed line
// has no icon of its own (the cards name it in words).
TEST_F(CatalogueLabelsTest, TheHelpPanelShowsTheCrystalWithThePrice) {
  ClearFrame();
  DrawCatalogueHelp(FrameSurface, 300, true);
  // The panel's fill is dithered: two colours in a checkerboard.
  const Pixel fill[2] = {At(FrameSurface, 186, 310), At(FrameSurface, 187, 310)};
  auto drawn = [&](int x, int y) {
    for (int py = y; py < y + 20; ++py)
      for (int px = x; px < x + 24; ++px)
        if (At(FrameSurface, px, py) != fill[(px - 186 + py - 310) & 1]) return true;
    return false;
  };
  EXPECT_TRUE(drawn(192, 308)) << "the chest on the worth line";
  EXPECT_TRUE(drawn(222, 332)) << "the crystal on the price line";
  EXPECT_FALSE(drawn(192, 356)) << "no icon on the build-speed line";
}

TEST_F(CatalogueLabelsTest, TheResearchNoticePointsAtTheItemUnderResearch) {
  State().ResearchLevel = 4;
  State().ProgressFlags &= ~ProgressResearchNotice;
  ClearFrame();
  DrawItemScreenBackdrop();
  const std::vector<Pixel> backdrop(BackdropBuffer.pixels, BackdropBuffer.pixels + kScreenWidth * kScreenHeight);
  // The cells' rectangles: 5 a row, 186 apart, from (18, 13).
  const Rect underResearch = {18 + 186 * 4, 13, 180, 62}, other = {18 + 186 * 2, 13, 180, 62};
  std::vector<uint16_t> shown;
  for (int frame = 1; frame < 200; ++frame)
    kit.AtFrame(frame, [&](HeadlessKit& k) {
      if (shown.empty() && !RunningScreens().empty() && std::string(RunningScreens().back()) == "notice")
        shown = k.LastFrame();
    });
  PressKeyAt(kit, 60, KitKeyEnter);
  PressKeyAt(kit, 70, KitKeyEscape);
  int item = -1;
  ASSERT_GE(OpenItemScreen(&item), 0);
  ASSERT_FALSE(shown.empty());
  auto same = [&](const Rect& r) {
    const size_t at = static_cast<size_t>(r.y + 20) * kScreenWidth + r.x + 20;
    return shown[at] == backdrop[at];
  };
  EXPECT_TRUE(same(underResearch)) << "the cell under research is lit";
  EXPECT_FALSE(same(other)) << "the others are darkened";
}
