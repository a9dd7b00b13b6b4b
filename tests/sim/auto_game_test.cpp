// The strategy player's whole game: it plays as a player can and repeats
// exactly for a seed.
#include <string>

#include "sim/auto_game.h"
#include "sim/sim_script.h"
#include "tests/sim/sim_fixture.h"

namespace {

class AutoGameTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    kit.SetWatchdog(0);  // an hour of play is an hour of virtual time
  }
};

// Renders the milestones one per line as step then text, so two reports compare with one string
// equality and the whole list prints when an expectation fails.
std::string Milestones(const AutoGameReport& r) {
  std::string text;
  for (const AutoMilestone& m : r.milestones) text += std::to_string(m.step) + " " + m.what + "\n";
  return text;
}

// Exact-text search through the milestones; an empty list gives false.
bool Reached(const AutoGameReport& r, const std::string& what) {
  for (const AutoMilestone& m : r.milestones)
    if (m.what == what) return true;
  return false;
}

TEST_F(AutoGameTest, AnHourOfPlayOpensFloorsAndResearchAndRepeatsForItsSeed) {
  AutoGameReport first, second, other;
  // Seed 5 twice must give identical milestones and seed 6 different ones; the second argument,
  // the one the difficulty test varies, and the 60 minutes stay fixed.
  ASSERT_EQ(PlayAutoGame(5, 1, 60, true, &first), 0);
  ASSERT_EQ(PlayAutoGame(5, 1, 60, true, &second), 0);
  ASSERT_EQ(PlayAutoGame(6, 1, 60, true, &other), 0);
  EXPECT_EQ(Milestones(first), Milestones(second));
  EXPECT_NE(Milestones(first), Milestones(other));
  EXPECT_TRUE(Reached(first, "floor 2 opened")) << Milestones(first);
  EXPECT_TRUE(Reached(first, "research level 2")) << Milestones(first);
  EXPECT_TRUE(Reached(first, "first Slime") || Reached(first, "first Zombie")) << Milestones(first);
  // Sixty minutes give exactly 60 * kStepsPerGameMinute steps and one timeline entry per minute,
  // numbered 0 to 59.
  EXPECT_EQ(first.steps, 60u * kStepsPerGameMinute);
  ASSERT_EQ(first.timeline.size(), 60u);
  EXPECT_EQ(first.timeline.back().minute, 59u);
  EXPECT_GT(first.timeline.back().heroesKilled, 0u);
}

TEST_F(AutoGameTest, DifficultyChangesTheGame) {
  AutoGameReport easy, hard;
  ASSERT_EQ(PlayAutoGame(5, 0, 30, true, &easy), 0);
  ASSERT_EQ(PlayAutoGame(5, 4, 30, true, &hard), 0);
  // Renown plus seven times funds folds both end values into one number, so the test demands only
  // some difference, not its direction.
  EXPECT_NE(easy.timeline.back().renown + easy.timeline.back().funds * 7,
            hard.timeline.back().renown + hard.timeline.back().funds * 7);
}

}  // namespace
