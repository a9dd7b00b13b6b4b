// The dungeon menu and the help pages driven through the whole game.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "dungeon/content_tables.h"
#include "dungeon/dungeon_map.h"
#include "dungeon/heightmap.h"
#include "dungeon/save_game.h"
#include "dungeon/units.h"
#include "render/renderer.h"
#include "resources/sound.h"
#include "tests/shell/dialog_steps.h"
#include "tests/support/golden.h"
#include "ui/panels.h"

using GameMenusTest = DialogGameTest;

namespace {
enum MenuRow { kRefill = 0, kBackup, kKeepMonsters, kStartOver, kToTitle, kSilence };

// A zombie standing on floor 0, hurt. Its id.
int HurtMonsterOnFloor0() {
  const int id = CreateUnit(1, 0, 1);
  Unit& u = UnitById(id);
  int message = 0;
  EXPECT_EQ(DeployMonster(u, 26 * 16 + 8, 12 * 16 + 8, 0, PostKeep, &message), DeployDone);
  u.hp = 1;
  RecountDungeon();
  return id;
}

// What a new game may keep: a hurt monster, the ranking name and the seed.
struct Before {
  int monster = 0;
  uint32_t seed = 0;
};
std::function<void(HeadlessKit&)> Record(Before& before) {
  return [&before](HeadlessKit&) {
    before.monster = HurtMonsterOnFloor0();
    std::snprintf(State().RankingName, sizeof State().RankingName, "Keeper");
    before.seed = State().DungeonSeed;
  };
}
}  // namespace

// Every unit inside the dungeon stands in its own cell, registered there once,
// and that cell is not rock.
void ExpectEveryUnitInsideDugFreeAndRegisteredOnce() {
  int seen[kUnitSlots] = {};
  for (int floor = 0; floor < kFloorCount; ++floor)
    for (int i = 0; i < kCellsPerFloor; ++i)
      for (uint16_t id : {State().CellGrid[floor * kCellsPerFloor + i].occupantA,
                          State().CellGrid[floor * kCellsPerFloor + i].occupantB})
        if (id) ++seen[id];
  for (int id = 1; id < kUnitSlots; ++id) {
    const Unit& u = UnitById(id);
    if (u.id == 0 || IsOutside(u)) continue;
    int x, y;
    UnitCell(u, &x, &y);
    EXPECT_EQ(seen[id], 1) << "unit " << id << " on floor " << int{u.floor};
    EXPECT_FALSE(IsRockCell(CellAt(u.floor, x, y))) << "unit " << id << " on floor " << int{u.floor};
  }
}

// From now on, counts the presented frames that are the frame before them
// with the please-wait banner drawn over it.
std::function<void(HeadlessKit&)> CountBannerFrames(int& shown) {
  return [&shown](HeadlessKit& k) {
    auto previous = std::make_shared<std::vector<uint16_t>>();
    const int from = k.FramesPresented();
    for (int f = from; f < from + 400; ++f)
      k.AtFrame(f, [previous, &shown](HeadlessKit& kit) {
        const std::vector<uint16_t>& frame = kit.LastFrame();
        if (previous->size() == frame.size()) {
          std::vector<uint16_t> expected = *previous;
          DrawBanner({expected.data(), 0, 0, kScreenWidth, kScreenHeight, kScreenWidth * int(sizeof(uint16_t))},
                     PleaseWaitText());
          shown += expected == frame;
        }
        *previous = frame;
      });
  };
}

TEST_F(GameMenusTest, RefillingEveryFloorKeepsTheMonstersAndClearsTheBuildings) {
  int monster = 0;
  std::vector<Step> steps;
  steps.push_back(Check([&] {
    BindFloor(0);
    PlaceTreasureBox(8, 8, 0);
    monster = HurtMonsterOnFloor0();
    // A Zombie posted on the second floor and a hero on the third.
    Unit& zombie = UnitById(CreateUnit(KindZombie, 0, 2));
    int message = 0;
    EXPECT_EQ(DeployMonster(zombie, 10 * 16 + 8, 12 * 16 + 8, 1, PostKeep, &message), DeployDone);
    Unit& hero = UnitById(CreateUnit(kFirstHeroKind, 0, 3));
    JoinGroup(PartyGroup(0), hero.id);
    GroupById(PartyGroup(0)).state &= ~GroupWaitingOutside;
    hero.floor = 2;
    hero.x = hero.y = 20 * 16 + 8;
    OccupyCell(hero, false);
    RecountDungeon();
    BindFloor(0);
  }));
  Click(steps, CommandMenu);
  Row(steps, kRefill);
  Ok(steps, "transition");  // the screen fades out
  steps.push_back(Idle());  // the window keeps answering while the floors are made
  steps.push_back(Check([&] {
    EXPECT_EQ(CellAt(0, 8, 8).kind, CellFloor);
    EXPECT_EQ(State().FloorCounters[0][CountBoxes], 0);
    EXPECT_EQ(UnitById(monster).id, monster);
    EXPECT_EQ(State().BuildTool, 0);
    ExpectEveryUnitInsideDugFreeAndRegisteredOnce();
    EXPECT_EQ(State().FloorCounters[1][CountMonsters], 1);
    EXPECT_EQ(State().FloorCounters[2][CountHeroes], 1);
  }));
  EXPECT_EQ(Play(steps), 0);
}

TEST_F(GameMenusTest, TheBackupIsSavedAndLoadedBack) {
  std::vector<Step> steps;
  steps.push_back(Check([] { State().Funds = 777; }));
  Click(steps, CommandMenu);
  Row(steps, kBackup);
  Row(steps, 0);  // make the backup; the menu shows again
  Escape(steps, "choice");
  steps.push_back(Check([this] {
    EXPECT_TRUE(std::filesystem::exists(folder.File("save_dhqr_2.dat")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("save_dhqr_1.dat")));
    State().Funds = 5;
  }));
  Click(steps, CommandMenu);
  Row(steps, kBackup);
  Row(steps, 1);  // load it
  int banners = 0;
  steps.push_back(Step(CountBannerFrames(banners), "message"));
  Ok(steps, "transition");  // the screen fades out
  steps.push_back(Idle());  // the banner, shown while the backup loads
  steps.push_back(Check([&banners] {
    EXPECT_EQ(State().Funds, 777);
    EXPECT_TRUE(State().ProgressFlags & ProgressBackupSaved);
    EXPECT_GE(banners, 1) << "the please-wait banner while the backup loads";
  }));
  EXPECT_EQ(Play(steps), 0);
}

TEST_F(GameMenusTest, ANewDungeonKeepsTheMonstersHealedInTheReserve) {
  Before before;
  std::vector<Step> steps = {Record(before), Check([] {
                               State().Funds = 3000;
                               State().ResearchLevel = 5;
                               State().CompletedBits = kCompletedBit;
                             })};
  Click(steps, CommandMenu);
  Row(steps, kKeepMonsters);
  Ok(steps, "dungeon");
  steps.push_back(Check([&] {
    const GameState& s = State();
    const Unit& u = UnitById(before.monster);
    EXPECT_EQ(u.id, before.monster);
    EXPECT_TRUE(IsOutside(u));
    EXPECT_EQ(u.hp, u.maxHp);
    EXPECT_EQ(u.post, 0);
    EXPECT_EQ(s.Funds, 100);
    EXPECT_EQ(s.ResearchLevel, 1);
    EXPECT_EQ(s.CompletedBits & kCompletedBit, 0u);
    EXPECT_STREQ(s.RankingName, "Keeper");
    EXPECT_EQ(s.DungeonSeed, before.seed);
  }));
  EXPECT_EQ(Play(steps), 0);
  EXPECT_TRUE(std::filesystem::exists(folder.File("save_dhqr_1.dat")));
}

TEST_F(GameMenusTest, StartingOverKeepsNothingButTheSeedAndAsksFirst) {
  Before before;
  std::vector<Step> steps = {Record(before)};
  Click(steps, CommandMenu);
  Row(steps, kStartOver);
  ClickOn(steps, "message", Centre(MessageDialog().buttons[1]));  // cancel: the menu again
  Escape(steps, "choice");
  steps.push_back(Check([&] { EXPECT_EQ(UnitById(before.monster).id, before.monster); }));
  Click(steps, CommandMenu);
  Row(steps, kStartOver);
  Ok(steps, "dungeon");
  steps.push_back(Check([&] {
    EXPECT_EQ(UnitById(before.monster).id, 0);
    EXPECT_STREQ(State().RankingName, "");
    EXPECT_EQ(State().DungeonSeed, before.seed);
  }));
  EXPECT_EQ(Play(steps), 0);
}

TEST_F(GameMenusTest, ReturningToTheTitleSavesTheGame) {
  std::vector<Step> steps;
  steps.push_back(Check([] { State().Funds = 321; }));
  Click(steps, CommandMenu);
  Row(steps, kToTitle, "dungeon");
  steps.push_back(Check([] {
    State().Funds = 1;
    ASSERT_EQ(LoadGame(1), 0);
    EXPECT_EQ(State().Funds, 321);
  }));
  EXPECT_EQ(Play(steps), 0);
}

// The silence holds through time running and stopping, a tool, the roster
// and the help pages, until the same row lets the music play again.
TEST_F(GameMenusTest, TheMusicRowAfterACompletedGameSilencesTheMusicUntilChosenAgain) {
  std::vector<Step> steps;
  steps.push_back(Check([] {
    State().CompletedBits = kCompletedBit;
    EXPECT_EQ(CurrentMusicTrack, 1);
    EXPECT_TRUE(MusicPlaying());
  }));
  Click(steps, CommandMenu);
  Row(steps, kSilence);  // the menu shows again
  steps.push_back(Step([](HeadlessKit&) { EXPECT_EQ(CurrentMusicTrack, -1); }, "choice"));
  Escape(steps, "choice");
  int checked = 0;
  auto silent = [&checked](const char* after) {
    return Check([&checked, after] {
      ++checked;
      EXPECT_EQ(CurrentMusicTrack, -1) << after;
      EXPECT_FALSE(MusicPlaying()) << after;
    });
  };
  Click(steps, CommandSpeed);
  steps.push_back(silent("time started"));
  Click(steps, CommandSpeed, 2);
  steps.push_back(silent("time stopped"));
  Click(steps, CommandStairs);
  steps.push_back(silent("a tool chosen"));
  Click(steps, CommandMonster);
  Escape(steps, "roster");
  steps.push_back(silent("the roster closed"));
  Click(steps, CommandHelp);
  Escape(steps, "choice");
  steps.push_back(Idle());
  steps.push_back(silent("help closed"));
  Click(steps, CommandMenu);
  Row(steps, kSilence);
  steps.push_back(Step(
      [](HeadlessKit&) {
        EXPECT_EQ(CurrentMusicTrack, 1);
        EXPECT_TRUE(MusicPlaying());
      },
      "choice"));
  Escape(steps, "choice");
  EXPECT_EQ(Play(steps), 0);
  EXPECT_EQ(checked, 5);
}

TEST_F(GameMenusTest, HelpTopicsShowTheirPagesToTheHelpMusic) {
  std::vector<Step> steps;
  Click(steps, CommandHelp);
  Row(steps, 1);
  steps.push_back(Step([](HeadlessKit& k) { k.SetMouse(900, 500); }, "click"));
  steps.push_back(Step(
      [](HeadlessKit& k) {
        EXPECT_EQ(CurrentMusicTrack, 4);
        // The page's panel with the topic's first page (the game starts in Japanese).
        EXPECT_TRUE(MatchesGolden(k.LastFrame().data(), kScreenWidth, {132, 30, 698, 482},
                                  std::string(DH_SOURCE_DIR) + "/tests/ui/golden/help_page_jp.png",
                                  std::string(DH_BIN_DIR) + "/../golden-out"));
      },
      "click"));
  // A click on each page; the second page dissolves in before it waits.
  for (int page = 0; page < 2; ++page) {
    if (page > 0) steps.push_back(Step([](HeadlessKit&) {}, "transition"));
    steps.push_back(Step(
        [](HeadlessKit& k) {
          k.SetMouseButtons(1);
          k.AtTime(k.NowUs() + 100'000, [](HeadlessKit& kit) { kit.SetMouseButtons(0); });
        },
        "click"));
  }
  Escape(steps, "choice");
  steps.push_back(Idle());  // the list's last frame
  steps.push_back(Check([] { EXPECT_EQ(CurrentMusicTrack, 1); }));
  EXPECT_EQ(Play(steps), 0);
}
