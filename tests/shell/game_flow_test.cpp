#include <gtest/gtest.h>

#include <filesystem>

#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "dungeon/save_game.h"
#include "render/renderer.h"
#include "resources/resource_loading.h"
#include "shell/frame_clock.h"
#include "sim/effects.h"
#include "tests/shell/game_fixture.h"
#include "ui/game_screen.h"

namespace {
// Screen point of a map pixel of the shown floor (the map starts scrolled by 16).
int ScreenX(int mapX) { return mapX + 188 - 16; }
int ScreenY(int mapY) { return mapY + 66 - 16; }
}  // namespace

TEST_F(GameTest, ANewStartOpensTheDungeonAndTheExitSaveBringsItBack) {
  EXPECT_EQ(Play({Check([this] {
                    EXPECT_EQ(InGame, 1);
                    EXPECT_EQ(RunningScreens().size(), 1u);
                    EXPECT_EQ(State().BuildTool, 9);  // a new dungeon starts with the terrain tool
                    EXPECT_EQ(::Run().GameSpeed, 0);
                    EXPECT_EQ(CurrentMusicTrack, 1);  // building music
                    EXPECT_GT(MainSheet.cellCount(), 0);  // the screen's buttons and cursors draw from it
                    State().Funds = 1234;
                    // The ticker says "saved" only after a save that was written;
                    // a failed write has shown its own message instead.
                    const std::string save = folder.File("save_dhqr_1.dat");
                    for (bool writable : {true, false}) {
                      if (!writable) std::filesystem::create_directory(save);  // a folder where the file goes
                      ClearTicker();
                      SaveRunningGame(SlotSaveNumber());
                      EXPECT_EQ(Ticker().lines[0][0] != 0, writable);
                      std::filesystem::remove_all(save);
                    }
                  }),
                  [](HeadlessKit& k) { k.AdvanceUs(100'000'000); }}),
            0);
  ASSERT_TRUE(std::filesystem::exists(folder.File("save_dhqr_1.dat")));

  // The next start loads it; the time before that first save counts once.
  EXPECT_EQ(Play({Check([] {
              EXPECT_EQ(State().Funds, 1234);
              UpdatePlayTime();
              EXPECT_GE(State().PlayTime, 100u);
              EXPECT_LT(State().PlayTime, 110u);
            })}),
            0);
}

TEST_F(GameTest, ClosingTheWindowEndsCleanlyAndSavesOnlyARunningGame) {
  // The first start shows the options before anything else; closing there or
  // on the title leaves nothing to save, closing in the dungeon saves it.
  for (const char* screen : {"options", "title", "dungeon"}) {
    std::filesystem::remove(folder.File("save_dhqr_1.dat"));
    std::filesystem::remove(folder.File("opt.sys"));
    HeadlessKit k;
    KitUseBackend(&k);
    k.QueueMessageBoxAnswer(0);
    bool keyDown = false;
    std::string first;  // the first screen past the transitions
    for (int f = 0; f < 400; ++f)
      k.AtFrame(f, [&](HeadlessKit& kit) {
        if (first.empty() && !RunningScreens().empty() && !Innermost("transition")) first = RunningScreens().back();
        if (Innermost(screen)) kit.RequestClose();
        else PassStartScreens(kit, keyDown);
      });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(first, "options");
    EXPECT_TRUE(RunningScreens().empty());
    EXPECT_EQ(FramePeriodUs, kGameFramePeriodUs);
    EXPECT_EQ(std::filesystem::exists(folder.File("save_dhqr_1.dat")), std::string(screen) == "dungeon")
        << "closed on " << screen;
    KitUseBackend(&kit);
  }
  EXPECT_EQ(LoadGame(1), 0);
}

TEST_F(GameTest, TheTerrainToolDigsACorridorWhereThePointerIsDragged) {
  std::vector<Step> steps;
  steps.push_back(Down(ScreenX(420), ScreenY(200)));
  for (int x = 420; x >= 300; x -= 6) steps.push_back(Move(ScreenX(x), ScreenY(200)));
  steps.push_back(Up());
  steps.push_back(Check([] {
    const int16_t* floor0 = State().Heightmaps[0];
    for (int x = 310; x <= 410; x += 20) EXPECT_LT(floor0[200 * 608 + x], 0) << "at x " << x;
    EXPECT_GT(floor0[300 * 608 + 360], 0);  // rock away from the stroke
  }));
  EXPECT_EQ(Play(steps), 0);
  EXPECT_GT(Played(42), 0);  // the digging sound
}

TEST_F(GameTest, TheStairsToolJoinsFloor0ToTheFloorBelowAndOpensIt) {
  std::vector<Step> steps;
  Click(steps, CommandStairs);
  steps.push_back(Check([] { EXPECT_EQ(State().BuildTool, 10); }));
  // Cell (8, 14): the pick takes the cell 20 pixels above the pointer.
  ClickAt(steps, ScreenX(8 * 16 + 8), ScreenY(14 * 16 + 8 + 20));
  Answer(steps, KitKeyEnter);  // yes, open floor 2 for 50 Funds
  Answer(steps, KitKeyEnter);  // the first stairs bring the gift egg
  steps.push_back(Check([] {
    EXPECT_EQ(CellAt(0, 8, 14).kind, CellStairsDown);
    EXPECT_EQ(CellAt(1, 8, 14).kind, CellStairsUp);
    EXPECT_EQ(State().UnlockedFloors & 2, 2);
    EXPECT_EQ(State().Funds, 100 - 50);
  }));
  EXPECT_EQ(Play(steps), 0);
}

TEST_F(GameTest, TimeRunsAtEachSpeedAndStopsAgain) {
  std::vector<Step> steps;
  uint32_t tick = 0, frames = 0;
  auto mark = [&] {
    tick = ::Run().SimTick;
    frames = FrameCounter;
  };
  // The speed button's lower edge lies over the dig tool's reach: the click
  // still belongs to the button.
  ClickAt(steps, 600, 55);
  steps.push_back(Check([&] {
    EXPECT_EQ(::Run().GameSpeed, 1);
    EXPECT_EQ(State().BuildTool, 0);
    mark();
  }));
  steps.push_back(Check([&] {
    EXPECT_EQ(::Run().SimTick, tick + 1);
    EXPECT_EQ(FrameCounter, frames + 1);
  }));
  Click(steps, CommandSpeed);
  steps.push_back(Check([&] {
    EXPECT_EQ(::Run().GameSpeed, 2);
    EXPECT_EQ(CurrentMusicTrack, 2);
    mark();
  }));
  steps.push_back(Check([&] {
    EXPECT_EQ(::Run().SimTick, tick + 2);      // two steps a frame
    EXPECT_EQ(FrameCounter, frames + 2);     // the animations keep pace
  }));
  Click(steps, CommandSpeed);  // past the last speed: stopped
  steps.push_back(Check([&] {
    EXPECT_EQ(::Run().GameSpeed, 0);
    EXPECT_EQ(CurrentMusicTrack, 1);
    mark();
  }));
  steps.push_back(Check([&] { EXPECT_EQ(::Run().SimTick, tick); }));
  // A right click on the speed button while time runs stops it without
  // choosing the command.
  Click(steps, CommandSpeed);
  Click(steps, CommandSpeed, 2);
  steps.push_back(Check([&] { EXPECT_EQ(::Run().GameSpeed, 0); }));
  EXPECT_EQ(Play(steps), 0);
  EXPECT_EQ(Played(42), 0);  // nothing was dug
}

TEST_F(GameTest, FloorsSwitchByTheListTheArrowsAndTheWheel) {
  std::vector<Step> steps;
  auto expectFloor = [](int k) {
    return Check([k] {
      EXPECT_EQ(State().ShownFloor, k);
      EXPECT_EQ(State().CurrentFloor, k);
    });
  };
  Click(steps, CommandFloor0 + 3);
  steps.push_back(expectFloor(3));
  Click(steps, CommandFloorUp);
  steps.push_back(expectFloor(2));
  Click(steps, CommandFloorDown);
  steps.push_back(expectFloor(3));
  steps.push_back(Wheel(1));
  steps.push_back(expectFloor(2));
  steps.push_back(Wheel(-1));
  steps.push_back(expectFloor(3));
  Click(steps, CommandFloor0);
  steps.push_back(Wheel(1));  // the wheel never opens the battle from floor 0
  steps.push_back(Check([] {
    EXPECT_EQ(State().ShownFloor, 0);
    EXPECT_EQ(RunningScreens().size(), 1u);
  }));
  EXPECT_EQ(Play(steps), 0);
  EXPECT_GE(Played(2), 1);
}

TEST_F(GameTest, BuildingOnALockedFloorChangesNothing) {
  std::vector<Step> steps;
  std::vector<uint8_t> before;
  Click(steps, CommandFloor0 + 2);
  Click(steps, CommandStairs);
  steps.push_back(Check([&] {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&State().CellGrid);
    before.assign(bytes, bytes + sizeof State().CellGrid);
  }));
  ClickAt(steps, ScreenX(200), ScreenY(200));
  Answer(steps, KitKeyEnter);  // the message that the floor is not open
  steps.push_back(Check([&] {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&State().CellGrid);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), bytes));
    EXPECT_EQ(State().Funds, 100);
  }));
  EXPECT_EQ(Play(steps), 0);
  EXPECT_EQ(Played(5), 1);
}

TEST_F(GameTest, CtrlSSavesOncePerPressWithoutAsking) {
  std::vector<Step> steps = {Key(KitKeyLeftCtrl, true), Key(KitKeyS, true), Check([this] {
                               EXPECT_TRUE(std::filesystem::exists(folder.File("save_dhqr_1.dat")));
                               EXPECT_EQ(RunningScreens().size(), 1u);
                             }),
                             Idle(), Idle(), Key(KitKeyS, false), Key(KitKeyS, true), Key(KitKeyS, false),
                             Key(KitKeyLeftCtrl, false)};
  EXPECT_EQ(Play(steps), 0);
  EXPECT_EQ(Played(10), 2);  // two presses, two saves
}

TEST_F(GameTest, CtrlSPlaysTheDoneSoundOnlyForASaveThatWasWritten) {
  const std::string save = folder.File("save_dhqr_1.dat");
  int before = 0;
  const auto ctrlS = [](std::vector<Step>& steps) {
    for (const Step& s : {Key(KitKeyLeftCtrl, true), Key(KitKeyS, true), Key(KitKeyS, false),
                          Key(KitKeyLeftCtrl, false)})
      steps.push_back(s);
  };
  std::vector<Step> steps = {[&](HeadlessKit& k) {
    std::filesystem::create_directory(save);  // a folder where the file goes
    before = Plays(k.SoundLog(), 3);
  }};
  ctrlS(steps);
  steps.push_back([&](HeadlessKit& k) {
    EXPECT_EQ(Plays(k.SoundLog(), 3), before);
    std::filesystem::remove_all(save);
  });
  ctrlS(steps);
  steps.push_back([&](HeadlessKit& k) { EXPECT_EQ(Plays(k.SoundLog(), 3), before + 1); });
  EXPECT_EQ(Play(steps), 0);
  EXPECT_EQ(Played(10), 2);  // both saves were tried
}

TEST_F(GameTest, CtrlLAsksBeforeLoadingTheSave) {
  auto ctrlL = [](std::vector<Step>& steps, int answerKey) {
    steps.push_back(Key(KitKeyLeftCtrl, true));
    steps.push_back(Key(KitKeyL, true));
    steps.push_back([](HeadlessKit& k) {  // the question waits for the keys to be let go
      k.SetKey(KitKeyL, false);
      k.SetKey(KitKeyLeftCtrl, false);
    });
    steps.push_back(Key(answerKey, true, "message"));
    steps.push_back(Key(answerKey, false));
  };
  std::vector<Step> steps = {Check([] { State().Funds = 777; }), Key(KitKeyLeftCtrl, true), Key(KitKeyS, true),
                             Key(KitKeyS, false), Key(KitKeyLeftCtrl, false), Check([] { State().Funds = 5; })};
  ctrlL(steps, KitKeyEscape);
  steps.push_back(Check([] { EXPECT_EQ(State().Funds, 5); }));
  // The loaded game is set up again, and its opening shows the floor hint.
  ctrlL(steps, KitKeyEnter);
  steps.push_back(Key(KitKeySpace, true, "notice"));
  steps.push_back(Key(KitKeySpace, false, "notice"));
  steps.push_back(Check([] {
    EXPECT_EQ(State().Funds, 777);
    EXPECT_EQ(State().BuildTool, 9);
  }));
  EXPECT_EQ(Play(steps), 0);
  EXPECT_EQ(Played(6), 3);  // the first start's tutorial offer, then the question of each Ctrl+L
}
