// The first stairs bring a Dragon Egg as a gift: it is shown with its card
// in a message panel of its own, not announced in the ticker.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dungeon/content_tables.h"
#include "dungeon/units.h"
#include "sim/effects.h"
#include "text/text_table.h"
#include "tests/shell/dialog_steps.h"
#include "ui/gift_egg.h"

using GiftEggTest = DialogGameTest;

TEST_F(GiftEggTest, TheFirstStairsShowTheEggWithItsMessage) {
  std::vector<Step> steps;
  UseTool(steps, CommandStairs, 12, 20);
  Ok(steps);  // open floor 2 for 50 Funds
  steps.push_back(Step(
      [](HeadlessKit&) {
        int eggs = 0;
        for (int id = 1; id < kUnitSlots; ++id) eggs += UnitById(id).id != 0 && UnitById(id).kind == KindDragonEgg;
        EXPECT_EQ(eggs, 1);
        // Three lines want a panel: none of them is in the ticker.
        const char* gift = GetText(GameText, kGiftEggMessage);
        const MessageTicker& ticker = Ticker();
        for (int i = 0; i < kTickerLines; ++i) EXPECT_NE(std::strncmp(ticker.lines[i], gift, 16), 0) << "line " << i;
      },
      "message"));
  Ok(steps, "dungeon");
  steps.push_back(Check([] { EXPECT_TRUE(State().ProgressFlags & ProgressStairsGift); }));
  // Stairs built again bring nothing more.
  UseTool(steps, CommandStairs, 20, 20);
  steps.push_back(Check([] { EXPECT_EQ(RunningScreens().size(), 1u); }));
  EXPECT_EQ(Play(steps), 0);
}
