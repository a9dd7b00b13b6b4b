// The dungeon screen as the player sees it, compared whole with stored
// pictures: once while building, once in the middle of a fight.
#include <gtest/gtest.h>

#include <string>

#include "sim/effects.h"
#include "tests/support/golden.h"
#include "tests/ui/dungeon_view_fixture.h"
#include "ui/dungeon_screen.h"

namespace {

::testing::AssertionResult ScreenMatches(const std::string& name) {
  return MatchesGolden(FrameSurface.pixels, kScreenWidth, {0, 0, kScreenWidth, kScreenHeight},
                       std::string(DH_SOURCE_DIR) + "/tests/ui/golden/" + name + ".png",
                       std::string(DH_BIN_DIR) + "/../golden-out");
}

// Time stopped: a garrison with its level tags, a reserve monster's post
// flag, boxes named under the box tool, a box still filling, the box cursor.
TEST_F(DungeonViewTest, GoldenWhileBuilding) {
  dungeon_scene::BuildDugFloor(7);
  const int garrison = GarrisonGroup(0);
  dungeon_scene::PutUnit(9, 6, garrison, 330, 260, 0.3f);
  dungeon_scene::PutUnit(4, 3, garrison, 440, 300, 2.0f);
  Unit& reserve = UnitById(CreateUnit(7, 0, 2));
  reserve.post = static_cast<uint16_t>(20 | 18 << 6);
  RecountDungeon();
  State().BuildTool = 7;
  Input.mouseX = 420;
  Input.mouseY = 330;
  PinClock(45);  // the monsters' turn to show their levels
  DrawDungeonScreen(FrameSurface, true, false);
  EXPECT_TRUE(ScreenMatches("dungeon_building"));
}

// Time running: parties inside and one at the gate, a boss mark, frozen,
// burning, struck and casting units, slashes, sparks and damage numbers over
// the victims, and the ticker.
TEST_F(DungeonViewTest, GoldenInAFight) {
  dungeon_scene::BuildFight(7);
  StartCounterFlash(CounterFunds, true);
  PinClock(5);
  DrawDungeonScreen(FrameSurface, true, false);
  // Fourteen frames later the ticker's boxes have slid in; the flash fades.
  for (int i = 0; i < 14; ++i) DrawDungeonScreen(FrameSurface, false, false);
  EXPECT_TRUE(ScreenMatches("dungeon_fight"));
}

}  // namespace
