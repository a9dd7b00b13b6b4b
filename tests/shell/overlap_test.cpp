// Pieces that must not cover one another: the floor menu's title stays clear
// of the floor-up button, and the ticker's lines stay off the score screen's
// records.
#include <gtest/gtest.h>

#include <vector>

#include "render/colour_tables.h"
#include "render/renderer.h"
#include "tests/shell/game_fixture.h"
#include "ui/ticker_messages.h"

namespace {
Pixel At(const std::vector<uint16_t>& frame, int x, int y) { return frame[static_cast<size_t>(y) * kScreenWidth + x]; }
}  // namespace

TEST_F(GameTest, TheFloorMenusTitleLeavesTheFloorUpButtonClear) {
  const Rect& floor0 = kDungeonCommandRects[CommandFloor0];
  const int x = floor0.x + floor0.width / 2, y = floor0.y + floor0.height / 2;
  std::vector<uint16_t> before;
  std::vector<Step> steps = {Move(x, y), Down(x, y)};
  steps.push_back([&](HeadlessKit& k) {
    before = k.LastFrame();
    k.SetMouseButtons(0);  // the menu opens on the release
  });
  steps.push_back(Step(
      [&](HeadlessKit& k) {
        // The screen behind the menu is darkened through table 3, nothing more.
        const Rect& up = kDungeonCommandRects[CommandFloorUp];
        const std::vector<uint16_t>& shown = k.LastFrame();
        for (int py = up.y; py < up.y + up.height; ++py)
          for (int px = up.x; px < up.x + up.width; ++px)
            ASSERT_EQ(At(shown, px, py), DarkenTable(3)[At(before, px, py)]) << px << "," << py;
      },
      "choice"));
  steps.push_back(Key(KitKeyEscape, true, "choice"));
  steps.push_back(Key(KitKeyEscape, false));
  EXPECT_EQ(Play(steps), 0);
}

TEST_F(GameTest, TheTickersLinesStayOffTheScoreScreensRecords) {
  const Rect records = {255, 116, 450, 308};
  std::vector<Step> steps;
  steps.push_back(Check([] {
    for (int i = 0; i < 8; ++i) TickerText("A line of the ticker long enough to reach well past the records' left edge");
  }));
  Click(steps, CommandStatus);
  for (int i = 0; i < 3; ++i) steps.push_back(Step([](HeadlessKit&) {}, "score"));
  steps.push_back(Step(
      [&](HeadlessKit& k) {
        const std::vector<uint16_t>& shown = k.LastFrame();
        for (int py = records.y; py < records.y + records.height; ++py)
          for (int px = records.x; px < records.x + records.width; ++px)
            ASSERT_EQ(At(shown, px, py), BackdropBuffer.pixels[static_cast<size_t>(py) * kScreenWidth + px])
                << px << "," << py;
      },
      "score"));
  steps.push_back(Key(KitKeySpace, true, "score"));
  steps.push_back(Key(KitKeySpace, false, "score"));
  steps.push_back(Step([](HeadlessKit&) {}, "notice"));  // no ranking server is set
  EXPECT_EQ(Play(steps), 0);
}
