// The item and trap catalogues drawn over the dungeon, which items can be
// picked while research goes on, and the research requirement text.
#include <gtest/gtest.h>

#include <string>

#include "dungeon/content_names.h"
#include "dungeon/content_tables.h"
#include "tests/support/golden.h"
#include "tests/support/screen_kit.h"
#include "tests/ui/dungeon_view_fixture.h"
#include "text/text_table.h"
#include "ui/item_cards.h"
#include "ui/item_screen.h"
#include "ui/research_unlock.h"
#include "ui/trap_screen.h"

namespace {
class CatalogueTest : public DungeonViewTest {
 protected:
  void SetUp() override {
    DungeonViewTest::SetUp();
    LoadLanguage(0);
    dungeon_scene::BuildDugFloor(7);
    RecountDungeon();
  }
  static ::testing::AssertionResult BackdropMatches(const std::string& name) {
    return MatchesGolden(BackdropBuffer.pixels, kScreenWidth, {0, 0, kScreenWidth, kScreenHeight},
                         std::string(DH_SOURCE_DIR) + "/tests/ui/golden/" + name + ".png",
                         std::string(DH_BIN_DIR) + "/../golden-out");
  }
  // The first item whose research needs one class, or two.
  static int ItemNeeding(int classes) {
    for (int i = 1; i < kItemDefCount; ++i) {
      const ItemDef& d = ItemDefs[i];
      if (d.researchClass1 != 0 && (d.researchClass2 != 0) == (classes == 2)) return i;
    }
    return -1;
  }
};
}  // namespace

// Items researched, one used up (red), the one under research and the
// locked rest, the counter button and the close button.
TEST_F(CatalogueTest, GoldenItemScreen) {
  State().ResearchLevel = 4;
  State().BoxesPerItem[1] = ItemDefs[1].maxBoxes;
  DrawItemScreenBackdrop();
  EXPECT_TRUE(BackdropMatches("item_screen"));
}

// Three traps available with their prices and strength, four still to buy.
TEST_F(CatalogueTest, GoldenTrapScreen) {
  for (int t = 0; t < 3; ++t) State().TrapAvailable[t] = 1;
  DrawTrapScreenBackdrop();
  EXPECT_TRUE(BackdropMatches("trap_screen"));
}

TEST_F(CatalogueTest, ResearchLevelDecidesWhichItemCellsAnswer) {
  State().ResearchLevel = 3;
  ASSERT_EQ(ResetItemScreen(), 0);
  const ItemScreenState& screen = ItemScreen();
  for (int i = 0; i < kItemDefCount; ++i)
    EXPECT_EQ(screen.spots[i].state, i <= 3 ? kHotSpotNormal : kHotSpotDisabled) << "item " << i;
  EXPECT_EQ(screen.spots[35].state, kHotSpotNormal);  // the counter button
  EXPECT_EQ(screen.spots[36].state, kHotSpotNormal);  // close
  EXPECT_EQ(screen.spots[37].state, kHotSpotEnd);
}

TEST_F(CatalogueTest, ResearchTextListsEachClassWithItsKills) {
  const int one = ItemNeeding(1), two = ItemNeeding(2);
  ASSERT_GE(one, 0);
  ASSERT_GE(two, 0);
  char text[1024];
  auto line = [](int kind, int counted, int needed) {
    return " " + std::string(KindName(kind)) + " ... $0" + std::to_string(counted) + "$-/" + std::to_string(needed) +
           " Kill.\n";
  };

  State().ResearchLevel = static_cast<uint16_t>(two);
  State().ResearchKills[0] = 1;
  State().ResearchKills[1] = 0;
  ResearchText(two, text, sizeof text);
  const ItemDef& d2 = ItemDefs[two];
  EXPECT_NE(std::string(text).find(ItemName(two)), std::string::npos) << text;
  EXPECT_NE(std::string(text).find(line(d2.researchClass1, 1, d2.researchKills1) +
                                   line(d2.researchClass2, 0, d2.researchKills2)),
            std::string::npos)
      << text;

  // A second class of 0 adds no line; an item not yet under research shows no kills.
  ResearchText(one, text, sizeof text);
  const ItemDef& d1 = ItemDefs[one];
  const std::string expected = line(d1.researchClass1, 0, d1.researchKills1);
  EXPECT_EQ(std::string(text).substr(std::string(text).size() - expected.size()), expected) << text;
  EXPECT_EQ(std::string(text).find(" ... "), std::string(text).rfind(" ... ")) << text;

  // Japanese names the class in Japanese, with no English word left.
  Options.optionFlags |= 1u << 14;
  LoadLanguage(1);
  ResearchText(two, text, sizeof text);
  EXPECT_NE(std::string(text).find(std::string(" ") + GetText(GameText, 49 + d2.researchClass1) + " "),
            std::string::npos)
      << text;
  EXPECT_EQ(std::string(text).find(KindDefs[d2.researchClass1].name), std::string::npos) << text;
  EXPECT_EQ(std::string(text).find("Kill"), std::string::npos) << text;
  Options.optionFlags &= ~(7u << 14);
  LoadLanguage(0);
}

// A close at any frame of the catalogues (the item screen with and without its
// research notice) and of the research unlock scene ends them with -1, nothing
// drawn after.
TEST_F(CatalogueTest, ClosedWindowEndsEveryScreen) {
  State().ResearchLevel = 3;
  int chosen = -1;
  ExpectCloseSweep([&] { return OpenItemScreen(&chosen); }, 14);
  State().ProgressFlags |= ProgressResearchNotice;
  ExpectCloseSweep([&] { return OpenItemScreen(&chosen); }, 16);
  ExpectCloseSweep([&] { return OpenTrapScreen(&chosen); }, 16);
  ExpectCloseSweep([] { return ShowResearchUnlock(ItemNeeding(1)); }, 20);
}
