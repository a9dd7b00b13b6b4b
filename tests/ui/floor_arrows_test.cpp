// The floor arrows of the command bar glow with their own cell of the main
// sheet (the down arrow's upside down), not with the standard button glow.
#include <gtest/gtest.h>

#include "render/area.h"
#include "tests/ui/dungeon_view_fixture.h"
#include "ui/game_screen.h"

namespace {
class FloorArrowsTest : public DungeonViewTest {
 protected:
  static Pixel At(int x, int y) { return FrameSurface.pixels[static_cast<size_t>(y) * kScreenWidth + x]; }
  // The spot painted pressed on a black frame.
  static void PaintPressed(HotSpot spot) {
    FillRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight, 0);
    spot.state = kHotSpotPressed;
    spot.draw(FrameSurface, spot, 0);
  }
};
}  // namespace

TEST_F(FloorArrowsTest, TheArrowsGlowWithTheirOwnCellTheDownArrowUpsideDown) {
  SetUpCommandBar();
  const HotSpot up = DungeonScreen().commands[CommandFloorUp];
  const HotSpot down = DungeonScreen().commands[CommandFloorDown];
  constexpr int kGlowHeight = 57, kMiddle = 10 + 49;

  PaintPressed(up);
  EXPECT_EQ(At(up.x, up.y + up.h / 2), 0) << "no button outline";
  EXPECT_NE(At(up.x + kMiddle, up.y + 28), 0) << "the glow lights the arrow";
  std::vector<Pixel> upColumn;
  for (int r = 0; r < kGlowHeight; ++r) upColumn.push_back(At(up.x + kMiddle - 12, up.y + r));

  PaintPressed(down);
  EXPECT_EQ(At(down.x, down.y + down.h / 2), 0) << "no button outline";
  for (int r = 1; r < kGlowHeight; ++r)
    ASSERT_EQ(At(down.x + kMiddle - 12, down.y + kGlowHeight - r), upColumn[r]) << "row " << r;

  // Hovered, the glow pulses: nothing at its darkest tick, brightest at 16.
  HotSpot hovered = up;
  hovered.state = kHotSpotHovered;
  FillRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight, 0);
  hovered.draw(FrameSurface, hovered, 0);
  EXPECT_EQ(At(up.x + kMiddle, up.y + 28), 0);
  hovered.draw(FrameSurface, hovered, 16);
  EXPECT_NE(At(up.x + kMiddle, up.y + 28), 0);
}
