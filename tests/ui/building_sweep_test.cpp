// The window closed at every frame of the building tools, the catalogues and
// the floor and dungeon menus, each taken through to what it pays, makes or
// removes: the close sweep holds what the player owns to what it was, or to
// what the whole step made of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "dungeon/content_tables.h"
#include "dungeon/dungeon_map.h"
#include "platform/kit_keys.h"
#include "platform/program_folders.h"
#include "tests/support/headless.h"
#include "tests/support/screen_kit.h"
#include "tests/ui/dungeon_view_fixture.h"
#include "text/text_table.h"
#include "ui/build_tools.h"
#include "ui/dungeon_menu.h"
#include "ui/floor_menu.h"
#include "ui/item_screen.h"
#include "ui/trap_screen.h"

namespace {
// A free cell of floor 0's hall, away from its stairs, boxes and traps.
constexpr int kFreeX = 20, kFreeY = 12;

class BuildingSweepTest : public DungeonViewTest {
 protected:
  void SetUp() override {
    DungeonViewTest::SetUp();
    LoadLanguage(0);
    SetPlayerDirectory(folder.path().c_str());  // where the menus save
    // The tools redraw the dungeon's cached background; later tests find it as it was.
    scene.assign(SceneBuffer.pixels, SceneBuffer.pixels + SceneBuffer.width * SceneBuffer.height);
    dungeon_scene::BuildDugFloor(7);
    GameState& s = State();
    s.ResearchLevel = 3;
    s.TutorialStep = 100;
    s.ProgressFlags |= ProgressTutorialDone | ProgressResearchNotice;
    RecountDungeon();
  }
  void TearDown() override {
    std::copy(scene.begin(), scene.end(), SceneBuffer.pixels);
    SetPlayerDirectory(nullptr);
    DungeonViewTest::TearDown();
  }
  static void Sweep(const std::function<int()>& piece, const std::vector<ScreenStep>& steps) {
    ExpectCloseSweep(piece, 400, [&steps](HeadlessKit& k) { FollowScreens(k, steps, 500); });
  }
  static ScreenStep Key(const char* screen, int key) { return {screen, 0, 0, key, false, {}}; }
  static ScreenStep ClickOn(const char* screen, const HotSpot& h) {
    return {screen, h.x + h.w / 2, h.y + h.h / 2, 0, false, {}};
  }
  // The pointer over a cell of the shown floor, as the tools read it.
  static int PointerX(int cellX) { return cellX * kCellSize + 8 + MapView.x - MapScrollX; }
  static int PointerY(int cellY) { return cellY * kCellSize + 8 + 20 + MapView.y - MapScrollY; }

  TempDir folder;
  std::vector<Pixel> scene;
};
}  // namespace

TEST_F(BuildingSweepTest, ItemBoxAndTrapTools) {
  ASSERT_EQ(ResetItemScreen(), 0);
  const HotSpot item = ItemScreen().spots[1];
  Sweep([] { return ItemBoxTool(PointerX(kFreeX), PointerY(kFreeY)); },
        {ClickOn("items", item), Key("message", KitKeyEnter)});
  EXPECT_EQ(CellAt(0, kFreeX, kFreeY).kind, CellTreasureBox);

  dungeon_scene::BuildDugFloor(7);
  State().TrapAvailable[0] = 1;
  ASSERT_EQ(ResetTrapScreen(), 0);
  const HotSpot trap = TrapScreen().spots[0];
  Sweep([] { return TrapTool(PointerX(kFreeX), PointerY(kFreeY)); },
        {ClickOn("traps", trap), Key("message", KitKeyEnter)});
  EXPECT_EQ(CellAt(0, kFreeX, kFreeY).kind, CellTrapFirst);
}

TEST_F(BuildingSweepTest, BuyingATrap) {
  ASSERT_EQ(ResetTrapScreen(), 0);
  const HotSpot locked = TrapScreen().spots[4];
  const int funds = State().Funds;
  int chosen = -1;
  Sweep([&chosen] { return OpenTrapScreen(&chosen); },
        {ClickOn("traps", locked), Key("message", KitKeyEnter), Key("traps", KitKeyEscape)});
  EXPECT_EQ(State().TrapAvailable[4] & 1, 1);
  EXPECT_LT(State().Funds, funds);
}

TEST_F(BuildingSweepTest, StairsToALockedFloor) {
  State().UnlockedFloors = 1;
  // The floor's price, then the gift egg the first stairs bring.
  Sweep([] { return StairsTool(PointerX(kFreeX), PointerY(kFreeY)); },
        {Key("message", KitKeyEnter), Key("message", KitKeyEnter)});
  EXPECT_EQ(CellAt(0, kFreeX, kFreeY).kind, CellStairsDown);
  EXPECT_EQ(CellAt(1, kFreeX, kFreeY).kind, CellStairsUp);
  EXPECT_EQ(State().UnlockedFloors, 3);
}

TEST_F(BuildingSweepTest, FloorMenu) {
  const Unit& u = dungeon_scene::PutUnit(KindZombie, 3, GarrisonGroup(0), 300, 200, 0);
  RecountDungeon();
  Sweep([] { return OpenFloorMenu(0); }, {Key("choice", KitKeyEnter)});  // its monsters to the reserve
  EXPECT_EQ(u.group, 0);
}

TEST_F(BuildingSweepTest, DungeonMenu) {
  Sweep([] { return OpenDungeonMenu(); }, {Key("choice", KitKeyEnter), Key("message", KitKeyEnter)});  // refill
  EXPECT_EQ(State().FloorCounters[0][CountBoxes], 0);

  dungeon_scene::BuildDugFloor(7);
  dungeon_scene::PutUnit(KindZombie, 3, GarrisonGroup(0), 300, 200, 0);
  Sweep([] { return OpenDungeonMenu(); },
        {Key("choice", KitKeyDown), Key("choice", KitKeyDown), Key("choice", KitKeyDown), Key("choice", KitKeyEnter),
         Key("message", KitKeyEnter)});  // start over
  for (const Unit& u : State().UnitTable) EXPECT_EQ(u.id, 0);
}
