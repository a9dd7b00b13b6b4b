// The hatch message: the roster behind it already shows the monster that
// hatched, not the egg it was.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dungeon/content_tables.h"
#include "sim/growth.h"
#include "tests/ui/unit_panels_fixture.h"
#include "ui/roster.h"

TEST_F(UnitScreenTest, TheRosterBehindTheHatchMessageShowsTheHatchedMonster) {
  dungeon_scene::BuildDugFloor(7);
  State().RosterSortOrder = 0;
  State().BuildTool = 0;
  PinClock(15);
  Unit& egg = UnitById(GrantGiftEgg());
  egg.level = 2;
  ASSERT_TRUE(HatchReady(egg));
  // The inside of the first card of the roster, behind the message's tint.
  constexpr Rect kBehind = {34, 58, 112, 56};
  auto shown = std::make_shared<std::vector<Pixel>>();
  auto keep = [shown] { shown->assign(BackdropBuffer.pixels, BackdropBuffer.pixels + kScreenWidth * kScreenHeight); };
  FollowSteps({Click("roster", 90, 86), Key("message", KitKeyEnter, keep), Key("choice", KitKeyEscape),
               Key("roster", KitKeyEscape)});
  int unit = -1;
  EXPECT_EQ(OpenRoster(&unit), 1);
  EXPECT_EQ(egg.kind, KindDragon);
  ASSERT_FALSE(shown->empty());
  EXPECT_TRUE(MatchesGolden(shown->data(), kScreenWidth, kBehind,
                            std::string(DH_SOURCE_DIR) + "/tests/ui/golden/hatch_message_behind.png",
                            std::string(DH_BIN_DIR) + "/../golden-out"));
}
