// The chronicle's samples over the whole game and the last hour, and its
// Renown ledger by cause.
#include "dungeon/chronicle.h"
#include "tests/dungeon/dungeon_fixture.h"

namespace {

class ChronicleTest : public DungeonTest {
 protected:
  void SetUp() override {
    DungeonTest::SetUp();
    ClearChronicle();
  }
  // Runs whole minutes, Renown rising by one each minute.
  static void Minutes(int n) {
    for (int m = 0; m < n; ++m) {
      for (int i = 0; i < kStepsPerGameMinute; ++i) ChronicleStep();
      ++State().Renown;
    }
  }
};

TEST_F(ChronicleTest, TheLastHourHoldsSixtyMinutesAndTheCurrentState) {
  ChronicleSample out[kChronicleHourMinutes + 1];
  EXPECT_EQ(ChronicleRecent(out), 1);  // nothing sampled: only the present
  Minutes(90);
  const int n = ChronicleRecent(out);
  ASSERT_EQ(n, 61);
  EXPECT_EQ(out[0].renown, 30);  // minutes 30..89 started at Renown 30..89
  EXPECT_EQ(out[n - 2].renown, 89);
  EXPECT_EQ(out[n - 1].renown, 90);
}

TEST_F(ChronicleTest, TheWholeGameKeepsItsSpanByHalvingWhenFull) {
  Minutes(kChronicleGameSamples + 10);
  ChronicleSample out[kChronicleGameSamples + 1];
  const int n = ChronicleWholeGame(out);
  EXPECT_EQ(TheChronicle().gameStride, 2u);
  ASSERT_EQ(n, kChronicleGameSamples / 2 + 5 + 1);
  for (int i = 0; i + 1 < n; ++i) EXPECT_EQ(out[i].renown, 2 * i) << i;
  EXPECT_EQ(out[n - 1].renown, kChronicleGameSamples + 10);
}

TEST_F(ChronicleTest, TheLedgerForgetsMinutesOlderThanAnHour) {
  ChronicleRenown(CauseDiedUnhappy, -4);
  Minutes(30);
  ChronicleRenown(CauseLeftSatisfied, 100);
  ChronicleRenown(CauseLeftSatisfied, 50);
  ChronicleRenown(CauseDiedUnhappy, 0);  // no change, nothing kept
  LedgerEntry hour[kRenownCauseCount];
  ChronicleLastHour(hour);
  EXPECT_EQ(hour[CauseDiedUnhappy].count, 1u);
  EXPECT_EQ(hour[CauseDiedUnhappy].sum, -4);
  EXPECT_EQ(hour[CauseLeftSatisfied].count, 2u);
  EXPECT_EQ(hour[CauseLeftSatisfied].sum, 150);
  Minutes(30);
  ChronicleLastHour(hour);
  EXPECT_EQ(hour[CauseDiedUnhappy].count, 0u);
  EXPECT_EQ(hour[CauseLeftSatisfied].sum, 150);
  EXPECT_EQ(TheChronicle().totals[CauseDiedUnhappy].sum, -4);
}

}  // namespace
