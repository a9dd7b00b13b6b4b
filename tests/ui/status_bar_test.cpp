// The dungeon screen around the map: counters, speed, the lane, the party and
// floor lists, the build buttons and the tool cursor, probed at the places
// the player sees them, with the animation clock pinned.
#include <gtest/gtest.h>

#include <vector>

#include "render/cell_draw.h"
#include "render/colour_tables.h"
#include "render/vha.h"
#include "tests/ui/dungeon_view_fixture.h"
#include "ui/dungeon_layout.h"
#include "ui/dungeon_screen.h"
#include "ui/map_layer.h"

namespace {

// Starts every test on floor 7 with no build tool chosen, so no tool frame or cursor is drawn
// unless a test sets one.
class StatusBarTest : public DungeonViewTest {
 protected:
  void SetUp() override {
    DungeonViewTest::SetUp();
    dungeon_scene::BuildDugFloor(7);
    State().BuildTool = 0;
  }
  // The whole screen after `change`, compared with the screen before it.
  Rect Changed(const std::function<void()>& change) {
    // Draws the screen once before the change so both pictures share every other state; the result
    // is the Difference box of the two whole screens.
    DrawDungeonScreen(FrameSurface, true, true);
    const std::vector<Pixel> before = Whole();
    change();
    DrawDungeonScreen(FrameSurface, true, true);
    return Difference(before, Whole());
  }
};

// Requires a nonzero width, so an unchanged screen never passes. For example, {100, 10, 40, 5} is
// inside {94, 8, 56, 19} because 100 + 40 <= 150 and 10 + 5 <= 27.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.width > 0 && inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width && inner.y + inner.height <= outer.y + outer.height;
}

// The reference pictures come from clocks 0 and 20, and they must differ. Then each of frames 0 to
// 63 must match one of them: 19 and 51 match shown, 20 to 31 match hidden, and 32 matches shown
// again.
TEST_F(StatusBarTest, PauseShowsTwentyFramesOfEveryThirtyTwo) {
  const Rect pause = {617, 14, 90, 24};
  PinClock(0);
  DrawDungeonScreen(FrameSurface, true, true);
  const std::vector<Pixel> shown = Capture(pause);
  PinClock(20);
  DrawDungeonScreen(FrameSurface, false, true);
  const std::vector<Pixel> hidden = Capture(pause);
  ASSERT_NE(shown, hidden);
  for (uint32_t f = 0; f < 64; ++f) {
    PinClock(f);
    DrawDungeonScreen(FrameSurface, false, true);
    EXPECT_EQ(Capture(pause), (f % 32) < 20 ? shown : hidden) << "frame " << f;
  }
}

// Pip i sits at x = 617 + 20i. At speed 1 of 3 steps only pip 0 is lit. At speed 3, pips 1 and 2
// must look like the lit pip 0.
TEST_F(StatusBarTest, SpeedPipsLightUpToTheSpeed) {
  auto pip = [](int i) { return Capture({617 + 20 * i, 15, 18, 18}); };
  ::Run().SpeedSteps = 3;
  ::Run().GameSpeed = 1;
  DrawDungeonScreen(FrameSurface, true, true);
  const std::vector<Pixel> on = pip(0), off = pip(1);
  EXPECT_NE(on, off);
  EXPECT_EQ(pip(2), off);
  ::Run().GameSpeed = 3;
  DrawDungeonScreen(FrameSurface, false, true);
  EXPECT_EQ(pip(1), on);
  EXPECT_EQ(pip(2), on);
}

// Each counter goes from 1 to the four-digit 8888, so the changed box covers the whole new number.
// The right-aligned ones must end within 146..149, and the centred ones have a midpoint within 2
// px of their centre.
TEST_F(StatusBarTest, CountersSitAtTheirPlaces) {
  GameState& s = State();
  // Renown and the treasure worth end at x 149; Funds and Essence are centred on 245 and 367.
  const Rect renown = Changed([&] { s.Renown = 904321; });
  EXPECT_TRUE(Inside(renown, {94, 8, 56, 19})) << renown.x << " " << renown.width;
  EXPECT_GE(renown.x + renown.width, 146);
  s.TreasureWorth = 1;
  const Rect worth = Changed([&] { s.TreasureWorth = 8888; });
  EXPECT_TRUE(Inside(worth, {100, 33, 50, 20}));
  EXPECT_GE(worth.x + worth.width, 146);
  s.Funds = 1;
  const Rect funds = Changed([&] { s.Funds = 8888; });
  EXPECT_NEAR(funds.x + funds.width / 2.0, 245, 2);
  EXPECT_TRUE(Inside(funds, {219, 16, 54, 29}));
  s.Essence = 1;
  const Rect essence = Changed([&] { s.Essence = 8888; });
  EXPECT_NEAR(essence.x + essence.width / 2.0, 367, 2);
  EXPECT_TRUE(Inside(essence, {342, 16, 54, 29}));
}

TEST_F(StatusBarTest, FloorsBeyondTheNextLockedOneAreDarkened) {
  // Floors 1 and 2 must match the plain cell-0 layer. Floors 3, 4 and 5 must match its
  // DarkenTable(3) shade.
  State().UnlockedFloors = 0x07;  // floors 0, 1 and 2
  DrawDungeonScreen(FrameSurface, true, true);
  // Draws cell 0 into BackdropBuffer to get the undarkened floor-list pixels the screen is
  // compared with.
  DrawVhaCell(MainCells, BackdropBuffer, BackdropBuffer, 0);
  auto layer = [](int x, int y) { return BackdropBuffer.pixels[y * kScreenWidth + x]; };
  for (int k = 1; k < 6; ++k) {
    // Probes column 178, 3 px into row k of 66 px: y is 141 for floor 1 and 273 for floor 3.
    const int x = 178, y = 72 + 66 * k + 3;
    EXPECT_EQ(At(x, y), k >= 3 ? DarkenTable(3)[layer(x, y)] : layer(x, y)) << "floor " << k;
  }
}

// The flag's box is what changes between a party count of 0 and 1 at a given entry timer.
TEST_F(StatusBarTest, AWaitingPartyMovesAlongTheLane) {
  const Rect lane = {538, 37, 222, 24};
  ::Run().SimTick = 0;
  Group& party = GroupById(PartyGroup(4));
  JoinGroup(PartyGroup(4), CreateUnit(20, 0, 3));
  party.state |= GroupWaitingOutside;
  auto flagWith = [&](int entry) {
    SetGroupCount(party, 0);
    DrawDungeonScreen(FrameSurface, true, true);
    const std::vector<Pixel> empty = Whole();
    SetGroupCount(party, 1);
    party.entryTimer = static_cast<uint16_t>(entry);
    DrawDungeonScreen(FrameSurface, false, true);
    return Difference(empty, Whole());
  };
  // An entry timer of 40 puts the flag at x 578..581. A timer of 100, 60 ticks later, puts it
  // exactly 60 px further along, one pixel per tick.
  const Rect at40 = flagWith(40);
  const Rect at100 = flagWith(100);
  EXPECT_TRUE(Inside(at40, {578, 37, 22, 24}) || !Inside(at40, lane)) << at40.x;
  EXPECT_GE(at40.x, 578);
  EXPECT_LE(at40.x, 581);
  EXPECT_EQ(at100.x, at40.x + 60);
}

// Every pixel of the disabled Stairs button must be the lit pixel through DarkenTable(3).
TEST_F(StatusBarTest, DisabledCommandsAreShaded) {
  DrawDungeonScreen(FrameSurface, true, true);
  const Rect stairs = kDungeonCommandRects[CommandStairs];
  const std::vector<Pixel> lit = Capture(stairs);
  DisabledCommands = 1u << CommandStairs;
  DrawDungeonScreen(FrameSurface, false, true);
  const std::vector<Pixel> shaded = Capture(stairs);
  for (size_t i = 0; i < lit.size(); ++i) ASSERT_EQ(shaded[i], DarkenTable(3)[lit[i]]) << i;
  // DisabledCommands is global, so it is cleared here so the bit does not carry into later
  // drawing.
  DisabledCommands = 0;
}

TEST_F(StatusBarTest, BuildButtonsShowTheShownFloorsCountsAndBadges) {
  GameState& s = State();
  const Rect box = kDungeonCommandRects[CommandBox];
  s.FloorCounters[0][CountBoxes] = 1;
  // Going from 1 to 88 boxes changes the count's digits, which must end within box.x + 84 .. box.x
  // + 87.
  const Rect count = Changed([&] { s.FloorCounters[0][CountBoxes] = 88; });
  EXPECT_TRUE(Inside(count, {box.x + 60, box.y + 5, 28, 18})) << count.x << "," << count.y;
  EXPECT_GE(count.x + count.width, box.x + 84);

  const Rect train = Changed([&] { s.ProgressFlags |= ProgressCanTrain; });
  EXPECT_TRUE(Inside(train, {46, 470, 16, 16}));
  s.ProgressFlags &= ~ProgressCanTrain;
  const Rect cap = Changed([&] { s.ProgressFlags |= ProgressLevelCap; });
  EXPECT_TRUE(Inside(cap, {46, 470, 16, 16}));
  // With both, the level-cap badge moves 8 px right to make room.
  s.ProgressFlags = ProgressCanTrain;
  DrawDungeonScreen(FrameSurface, true, true);
  const std::vector<Pixel> trainOnly = Whole();
  s.ProgressFlags = ProgressCanTrain | ProgressLevelCap;
  DrawDungeonScreen(FrameSurface, false, true);
  const std::vector<Pixel> both = Whole();
  s.ProgressFlags = 0;
  DrawDungeonScreen(FrameSurface, false, true);
  const std::vector<Pixel> none = Whole();
  s.ProgressFlags = ProgressLevelCap;
  DrawDungeonScreen(FrameSurface, false, true);
  const Rect capAlone = Difference(none, Whole());
  const Rect capMoved = Difference(trainOnly, both);
  EXPECT_EQ(capMoved.x + capMoved.width, capAlone.x + capAlone.width + 8);
}

TEST_F(StatusBarTest, TheChosenToolIsFramedAndPointedAt) {
  const Rect trap = kDungeonCommandRects[CommandTrap];
  PinClock(0);
  const Rect chosen = Changed([] { State().BuildTool = CommandTrap; });
  // The frame may spill 8 px above and left of the Trap button and 2 px below and right; the
  // pointer reaches at least 6 px left of it.
  EXPECT_TRUE(Inside(chosen, {trap.x - 8, trap.y - 8, trap.width + 10, trap.height + 10}));
  EXPECT_LE(chosen.x, trap.x - 6);  // the pointer above the frame's corner
  // The pointer bobs toward the corner as Phase32 rises (7 px at its top).
  DrawDungeonScreen(FrameSurface, true, true);
  const std::vector<Pixel> low = Capture({trap.x - 16, trap.y - 16, 24, 24});
  // The clock stays pinned at 16 for the rest of the test, so the last comparison measures the
  // pointer at that phase.
  PinClock(16);
  DrawDungeonScreen(FrameSurface, false, true);
  EXPECT_NE(Capture({trap.x - 16, trap.y - 16, 24, 24}), low);
  State().BuildTool = 0;
  DrawDungeonScreen(FrameSurface, false, true);
  const std::vector<Pixel> none = Whole();
  State().BuildTool = CommandTrap;
  DrawDungeonScreen(FrameSurface, false, true);
  // At phase 16 the change's left edge is 7 px right of the clock-0 edge: the pointer has moved 7
  // px toward the corner.
  EXPECT_EQ(Difference(none, Whole()).x, chosen.x - 7);
}

TEST_F(StatusBarTest, PartyGaugesShowTheMembersMeanSatisfactionAndExploits) {
  const int id = CreateUnit(19, 0, 3);
  JoinGroup(PartyGroup(0), id);
  JoinGroup(PartyGroup(0), CreateUnit(20, 0, 3));
  Group& g = GroupById(PartyGroup(0));
  g.state &= ~GroupWaitingOutside;
  V12Cell gauge{};
  ASSERT_EQ(GetV12Cell(MainSheet, 28, gauge), 0);
  // Two members give a total of 2000, so a sum of 1000 must fill gauge.width / 2 pixels from x
  // 897.
  const Rect half = Changed([&] { g.sumSatisfaction = 1000; });  // of 2 x 1000
  EXPECT_EQ(half.x, 897);
  EXPECT_EQ(half.width, gauge.width / 2);
  g.sumSatisfaction = 0;
  const Rect least = Changed([&] { g.sumExploits = 1; });
  EXPECT_EQ(least.x, 897);
  // An exploit sum of 1 draws a 1 px bar starting at x 897 and at least 22 px below y 98.
  EXPECT_EQ(least.width, 1);
  EXPECT_GE(least.y, 98 + 22);
}

TEST_F(StatusBarTest, FloorListShowsUnitsInsideTheDungeonOnTheirFloor) {
  // The floor-1 rows start at y 66 + 77 - 2 = 141 for heroes and 66 + 107 - 6 = 167 for monsters.
  const Rect heroLane = {68, 66 + 77 - 2, 16, 24};  // floor 1, first place
  const Rect monsterLane = {68, 66 + 107 - 6, 18, 28};
  auto laneChanges = [&](const Rect& r, const std::function<void()>& change) {
    DrawDungeonScreen(FrameSurface, true, true);
    const std::vector<Pixel> before = Capture(r);
    change();
    DrawDungeonScreen(FrameSurface, false, true);
    return Capture(r) != before;
  };
  const int hero = CreateUnit(21, 0, 3);
  JoinGroup(PartyGroup(1), hero);
  UnitById(hero).floor = 1;
  Group& party = GroupById(PartyGroup(1));
  party.state |= GroupWaitingOutside;
  // A hero shows on its floor only once its party stops waiting outside.
  EXPECT_TRUE(laneChanges(heroLane, [&] { party.state &= ~GroupWaitingOutside; }));

  const int monster = CreateUnit(4, 0, 3);
  UnitById(monster).floor = 1;
  // In reserve (no group) it stays off the list; posted to the garrison it shows.
  EXPECT_FALSE(laneChanges(monsterLane, [] {}));
  EXPECT_TRUE(laneChanges(monsterLane, [&] { JoinGroup(GarrisonGroup(1), monster); }));
}

TEST_F(StatusBarTest, ToolCursorsAimAtTheCellUnderThePointer) {
  State().BuildTool = CommandBox;
  Input.mouseX = 900;  // outside the view: no cursor
  Input.mouseY = 250;
  const Rect boxCursor = Changed([] { Input.mouseX = 400; });
  // Cell (14, 11) with the 20 px aim: corner (396, 226) raised by the ground
  // there, the cell drawn 23 left and 32 up.
  const int lift = ShownFloorLift(14 * 16 + 8, 11 * 16 + 8);
  // The ground here must be dug, with a negative lift, so the cursor box is expected lift pixels
  // lower; a lift of -4 gives y 198.
  ASSERT_LT(lift, 0);  // dug ground: the cursor sinks with it
  EXPECT_TRUE(Inside(boxCursor, {373, 194 - lift, 64, 56})) << boxCursor.x << "," << boxCursor.y;

  // The terrain tool's cursor follows the pointer itself, clipped to the view.
  State().BuildTool = CommandTerrain;
  Input.mouseX = 200;
  Input.mouseY = 80;
  DrawDungeonScreen(FrameSurface, true, true);
  const std::vector<Pixel> near = Whole();
  Input.mouseX = 900;
  DrawDungeonScreen(FrameSurface, false, true);
  const Rect dig = Difference(near, Whole());
  // The pointer at (200, 80) puts the cursor's corner at (168, 40). That corner is clipped to the
  // view's left edge 188 and top edge 66, which leaves a 44 x 30 box.
  EXPECT_TRUE(Inside(dig, {188, 66, 200 - 32 + 64 - 188, 80 - 40 + 56 - 66})) << dig.x << "," << dig.y;
}

TEST_F(StatusBarTest, BattleModeShowsTheArmiesInsteadOfTheLists) {
  JoinGroup(PartyGroup(0), CreateUnit(19, 0, 3));
  GroupById(PartyGroup(0)).state &= ~GroupWaitingOutside;
  DisabledCommands = 1u << CommandStairs;
  SetBattleMode(true);
  RunState& run = ::Run();
  DrawDungeonScreen(FrameSurface, true, true);
  // Cell 1 of the main sheet is the battle layer. Every pixel under the party rows and the
  // disabled Stairs button must match it unchanged.
  DrawVhaCell(MainCells, BackdropBuffer, BackdropBuffer, 1);
  // Nothing but the battle layer under the party rows and the shaded commands.
  for (const Rect& r : {Rect{768, 72, 180, 30}, kDungeonCommandRects[CommandStairs]})
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x)
        ASSERT_EQ(At(x, y), BackdropBuffer.pixels[y * kScreenWidth + x]) << x << "," << y;
  // The three battle counters share one loop, in their row order. Row i is centred on x 861 and
  // sits in a 30 px band from y 117 + 93i: 117, 210 and 303.
  int32_t* values[3] = {&run.HeroArmyForce, &run.MonsterArmyForce, &run.BattleStage};
  for (int i = 0; i < 3; ++i) {
    const Rect number = Changed([&] { *values[i] = 4567; });
    EXPECT_NEAR(number.x + number.width / 2.0, 861, 2);
    EXPECT_GE(number.y, 117 + 93 * i);
    EXPECT_LT(number.y + number.height, 117 + 93 * i + 30);
  }
  const Rect best = Changed([] { State().Stats[StatBestStage] = 12; });
  // The best stage is drawn below the three army rows, at y 396 or lower.
  EXPECT_GE(best.y, 396);
  DisabledCommands = 0;
}

}  // namespace
