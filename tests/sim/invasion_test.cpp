// Whole invasions driven through the same scripts as dhqr-tool sim.
#include <algorithm>
#include <functional>
#include <string>

#include "dungeon/dungeon_map.h"
#include "sim/sim_script.h"
#include "tests/sim/sim_fixture.h"

namespace {

// A corridor from the entrance to a hall with a treasure box at (19, 13).
constexpr const char* kCorridorToBox =
    "dig 536 60 440 60\n"
    "dig 440 60 300 60\n"
    "dig 300 60 300 200\n"
    "box 19 13 0\n";

// Fixture whose Script helper runs script text against the current game. On failure it reports the
// script's own error message. ASSERT_EQ inside a void helper returns only from the helper, so the
// calling test keeps running.
class InvasionTest : public SimTest {
 protected:
  void Script(const std::string& text) {
    std::string error;
    ASSERT_EQ(RunSimScript(text, &out, &error), 0) << error;
  }
  // Collects everything the scripts print, across every Script call made by one test.
  std::string out;
};

// Scans the whole unit table. Empty slots have id 0 and are skipped. Heroes still outside are not
// counted.
int HeroesInside() {
  int n = 0;
  for (const Unit& u : State().UnitTable)
    if (u.id && IsHero(u) && !IsOutside(u)) ++n;
  return n;
}

// Polls in batches of 25 steps, at most 120 batches (3000 steps), and stops early once Renown
// leaves 0. `entered` and `taken` latch if the condition was ever true at a sample, even briefly.
TEST_F(InvasionTest, TheFirstHeroTakesTheTreasureAndLeavesSatisfied) {
  ASSERT_EQ(StartScriptedGame(3), 0);
  Script(kCorridorToBox);
  // A reference into the installation array, so the loop reads live progress. Slot 1 is where the
  // box command put it, as the type check confirms.
  const Installation& box = State().Installations[1];
  ASSERT_EQ(box.type, InstallationBox);
  bool entered = false, taken = false;
  for (int i = 0; i < 120 && State().Renown == 0; ++i) {
    Script("run 25\n");
    entered |= HeroesInside() > 0;
    // Progress falling below kBuildFinished is how an emptied box shows.
    taken |= box.progress < kBuildFinished;
  }
  EXPECT_TRUE(entered);
  EXPECT_TRUE(taken);
  EXPECT_GT(State().Renown, 0);
  EXPECT_TRUE(LogHas("A party of 1 heroes entered the dungeon"));
  EXPECT_TRUE(LogHas("left satisfied"));
}

// The box sits on floor 1, reached by stairs at (19, 12). The script switches to floor 1 to dig
// and place it, then back to floor 0.
TEST_F(InvasionTest, HeroesTakeTheStairsToTreasureBelowAndComeBackOut) {
  ASSERT_EQ(StartScriptedGame(2), 0);
  Script("dig 536 60 440 60\ndig 440 60 300 60\ndig 300 60 300 200\nstairs 19 12 down\n"
         "floor 1\ndig 300 200 420 200\nbox 25 12 0\nfloor 0\n");
  // Bit value 2 of the unlocked mask is floor index 1, which the stairs down opened.
  EXPECT_EQ(State().UnlockedFloors & 2, 2);
  bool below = false;
  // Up to 200 batches of 20 steps (4000 steps), each checking for a live hero inside on floor 1.
  for (int i = 0; i < 200 && State().Renown == 0; ++i) {
    Script("run 20\n");
    for (const Unit& u : State().UnitTable)
      below |= u.id && IsHero(u) && !IsOutside(u) && u.floor == 1;
  }
  EXPECT_TRUE(below);
  EXPECT_GT(State().Renown, 0) << "the hero walked back out with the treasure";
  // With no monsters bought, no hero may die. The Renown must come from a departure.
  EXPECT_EQ(State().Stats[StatHeroesKilled], 0u);
}

TEST_F(InvasionTest, PostedMonstersKillHeroesForPayExperienceAndResearch) {
  ASSERT_EQ(StartScriptedGame(5), 0);
  Script(std::string(kCorridorToBox) +
         "set funds 500\n"
         "buy 1\nbuy 1\nbuy 4\n"
         "deploy 1 19 11 post\ndeploy 2 18 12 post\ndeploy 3 19 8 post\n");
  // Read after the setup script, so purchase costs are already paid. Gains are measured from here.
  const int funds = State().Funds, essence = State().Essence;
  Script("run 12000\n");
  const GameState& s = State();
  EXPECT_GT(s.Stats[StatHeroesKilled], 2u);
  EXPECT_GT(s.Funds, funds);
  EXPECT_GT(s.Essence, essence);
  bool grew = false;
  // Ids 1 to 3 are the ones the deploy lines used for the bought monsters.
  for (int id = 1; id <= 3; ++id) grew |= UnitById(id).level > 1 || UnitById(id).exp > 0;
  EXPECT_TRUE(grew);
  EXPECT_TRUE(s.ResearchLevel > 1 || s.ResearchKills[0] > 0);
}

// Runs 4000 single steps and after each one cross-checks every cell's occupant slots, its count
// bits and each unit's own floor and position.
TEST_F(InvasionTest, NoCellEverHoldsThreeUnits) {
  ASSERT_EQ(StartScriptedGame(11), 0);
  Script(std::string(kCorridorToBox) + "set renown 4000\nset funds 900\nbuy 1\nbuy 4\nbuy 1\nbuy 4\n"
                                       "deploy 1 19 11 post\ndeploy 2 18 10 post\ndeploy 3 19 6 post\n"
                                       "deploy 4 24 4 post\n");
  int mostInside = 0;
  for (int step = 0; step < 4000; ++step) {
    Script("run 1\n");
    mostInside = std::max(mostInside, HeroesInside());
    // Every unit inside stands in exactly one slot of its own cell.
    int seen[kUnitSlots] = {};
    for (int floor = 0; floor < kFloorCount; ++floor) {
      for (int i = 0; i < kCellsPerFloor; ++i) {
        const Cell& c = State().CellGrid[floor * kCellsPerFloor + i];
        // A cell has only two occupant slots, so a third unit could never be recorded. The count
        // bits must match the filled slots.
        const int count = (c.occupantA != 0) + (c.occupantB != 0);
        ASSERT_EQ(c.bits & kCellCountMask, count) << "step " << step;
        for (uint16_t id : {c.occupantA, c.occupantB}) {
          if (!id) continue;
          ++seen[id];
          const Unit& u = UnitById(id);
          ASSERT_EQ(u.floor, floor);
          // Cells are 16 pixels square. For example, x = 100 and y = 40 give cell 6 + 2 ×
          // kGridWidth.
          ASSERT_EQ(static_cast<int>(u.x) / 16 + static_cast<int>(u.y) / 16 * kGridWidth, i) << "unit " << id;
        }
      }
    }
    // Each live unit inside appears in exactly one slot. Empty slots and units outside appear
    // nowhere.
    for (int id = 1; id < kUnitSlots; ++id) {
      const Unit& u = UnitById(id);
      const bool inside = u.id && !IsOutside(u);
      ASSERT_EQ(seen[id], inside ? 1 : 0) << "unit " << id << " at step " << step;
    }
  }
  // At least two heroes were inside at once at some step, so crowding was actually exercised.
  EXPECT_GT(mostInside, 1);
}

TEST_F(InvasionTest, TheSameSeedAndScriptGiveTheSameGame) {
  // The final `state` line prints the game, so the outputs compare end states as well as the run.
  const std::string script = std::string(kCorridorToBox) + "buy 1\ndeploy 1 19 11 post\nrun 3000\nstate\n";
  std::string first, second, other, error;
  ASSERT_EQ(StartScriptedGame(21), 0);
  ASSERT_EQ(RunSimScript(script, &first, &error), 0);
  ASSERT_EQ(StartScriptedGame(21), 0);
  ASSERT_EQ(RunSimScript(script, &second, &error), 0);
  // A different seed must give a different game, so the equality above is not trivial.
  ASSERT_EQ(StartScriptedGame(22), 0);
  ASSERT_EQ(RunSimScript(script, &other, &error), 0);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
}

TEST_F(InvasionTest, ScriptErrorsNameTheLine) {
  struct Case {
    const char* script;
    const char* expected;
  };
  // Each script must fail with return value 1 and an error containing the given text. The last
  // case shows that comments and blank lines still count toward the reported line number.
  for (const Case& c : {Case{"floor 1\nfly 3\n", "line 2"},
                        Case{"box 34 3 0\n", "entrance"},
                        Case{"box 10 10 5\n", "researched"},
                        Case{"stairs 10 10 up\n", "no stairs up"},
                        Case{"set funds 10\nstairs 10 10 down\n", "Funds"},
                        Case{"deploy 9 10 10 post\n", "with that id"},
                        Case{"run -1\n", "usage"},
                        Case{"dig 0 0 100000000 0\n", "on the map"},
                        Case{"dig 10 10 10 432\n", "on the map"},
                        Case{"# a comment\n\nbuy 7\n", "line 3"}}) {
    // A fresh game per case, so funds or floors changed by one case cannot leak into the next.
    ASSERT_EQ(StartScriptedGame(1), 0);
    std::string output, error;
    EXPECT_EQ(RunSimScript(c.script, &output, &error), 1) << c.script;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

// The most heroes about at once (waiting or inside) over the steps.
int MostHeroesAbout(int steps, const std::function<void(const std::string&)>& script) {
  int most = 0;
  // Runs 10 steps per sample, so 3000 steps give 300 samples. Unlike HeroesInside, heroes still
  // outside are counted too.
  for (int i = 0; i < steps; i += 10) {
    script("run 10\n");
    int n = 0;
    for (const Unit& u : State().UnitTable) n += u.id && IsHero(u);
    most = std::max(most, n);
  }
  return most;
}

TEST_F(InvasionTest, ScriptedGamesPlayPastTheTutorialSoTheDifficultyCounts) {
  ASSERT_EQ(StartScriptedGame(4), 0);
  // A new scripted game starts with the tutorial done. `set tutorial` below 16 clears the flag and
  // sets the step, and 16 sets it again.
  EXPECT_TRUE(State().ProgressFlags & ProgressTutorialDone);
  Script("set tutorial 3\n");
  EXPECT_FALSE(State().ProgressFlags & ProgressTutorialDone);
  EXPECT_EQ(State().TutorialStep, 3);
  Script("set tutorial 16\n");
  EXPECT_TRUE(State().ProgressFlags & ProgressTutorialDone);

  // Wraps the member Script so MostHeroesAbout can call it through std::function.
  const auto script = [this](const std::string& text) { Script(text); };
  const std::string hard = std::string(kCorridorToBox) + "set difficulty 4\nset renown 600\n";
  ASSERT_EQ(StartScriptedGame(4), 0);
  Script(hard + "set tutorial 0\n");
  // Both runs share seed 4 and the hard settings and differ only in the tutorial step. Any
  // difference in hero counts comes from the tutorial.
  const int duringTutorial = MostHeroesAbout(3000, script);
  ASSERT_EQ(StartScriptedGame(4), 0);
  Script(hard);
  const int afterTutorial = MostHeroesAbout(3000, script);
  Script("set difficulty 0\n");
  EXPECT_GT(afterTutorial, duringTutorial);
}

// 400 batches of 50 steps make the twenty thousand.
TEST_F(InvasionTest, TheDemonstrationDungeonGrowsWithinTwentyThousandSteps) {
  ASSERT_EQ(StartScriptedGame(7), 0);
  Script(DemoDungeonScript());
  const int funds = State().Funds;
  int mostInParty = 0, taken = 0;
  bool full[kInstallationSlots] = {};
  for (int i = 0; i < 400; ++i) {
    Script("run 50\n");
    for (int slot = 0; slot < kPartySlots; ++slot)
      mostInParty = std::max(mostInParty, GroupCount(GroupById(PartyGroup(slot))));
    for (int n = 0; n < kInstallationSlots; ++n) {
      const Installation& inst = State().Installations[n];
      // A box counts as taken when it was full at the previous sample and is not now. A box
      // emptied and refilled within one 50-step batch is missed.
      const bool nowFull = inst.type == InstallationBox && inst.progress == kBuildFinished;
      taken += full[n] && !nowFull;
      full[n] = nowFull;
    }
  }
  const GameState& s = State();
  EXPECT_GT(s.Renown, 1000);
  EXPECT_GE(mostInParty, 3);
  EXPECT_GT(taken, 3) << "boxes emptied by heroes";
  EXPECT_GT(s.Stats[StatHeroesKilled], 5u);
  EXPECT_GT(s.ResearchLevel, 1);
  EXPECT_GT(s.Funds, funds);
  int bestLevel = 0;
  for (const Unit& u : s.UnitTable)
    if (u.id && !IsHero(u)) bestLevel = std::max<int>(bestLevel, u.level);
  EXPECT_GE(bestLevel, 3);
}

}  // namespace
