// The name tag of a hovered card in the roster's top row goes over the card's
// top edge: above it, it would cover the status panel (its "Treasure" line).
#include <gtest/gtest.h>

#include <vector>

#include "dungeon/content_tables.h"
#include "render/renderer.h"
#include "tests/ui/unit_panels_fixture.h"
#include "ui/roster.h"

TEST_F(UnitScreenTest, AHoveredCardInTheTopRowLeavesTheStatusPanelClear) {
  dungeon_scene::BuildDugFloor(7);
  State().BuildTool = 0;
  for (int i = 0; i < 3; ++i) CreateUnit(KindZombie, 0, 1);
  BuildRoster(true);
  ComposeRoster();
  auto paint = [](int hovered) {
    Roster().hovered = hovered;
    PaintRoster();
    return std::vector<Pixel>(FrameSurface.pixels, FrameSurface.pixels + kScreenWidth * kScreenHeight);
  };
  const std::vector<Pixel> plain = paint(-1), hovered = paint(1);
  // The top row's cards start at y 54, under the status panel.
  constexpr int kTopRow = 54;
  bool changed = false;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const size_t at = static_cast<size_t>(y) * kScreenWidth + x;
      if (plain[at] == hovered[at]) continue;
      changed = true;
      ASSERT_GE(y, kTopRow) << "the tag covers the status panel at " << x << "," << y;
    }
  EXPECT_TRUE(changed);
}
