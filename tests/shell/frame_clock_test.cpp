#include <gtest/gtest.h>

#include "tests/shell/shell_fixture.h"

using FrameClockTest = ShellTest;

TEST_F(FrameClockTest, PhasesAreTrianglesOverTheirPeriods) {
  struct Case {
    uint32_t n;
    int p64, p32, p16, p12;
    float pulseA, pulseB;
  } cases[] = {
      {1, 1, 1, 1, 1, (0.5f + 2) * 0.0425f, 0.085f},
      {6, 6, 6, 6, 5, (3.0f + 2) * 0.0425f, (1.5f + 2) * 0.0425f},
      {16, 16, 15, 0, 4, (8.0f + 2) * 0.0425f, (4.0f + 2) * 0.0425f},
      {31, 31, 0, 0, 4, (0.5f + 2) * 0.0425f, (7.5f + 2) * 0.0425f},
      {63, 0, 0, 0, 3, (0.5f + 2) * 0.0425f, (0.5f + 2) * 0.0425f},
      {64, 0, 0, 0, 4, 0.085f, 0.085f},
  };
  for (const Case& c : cases) {
    FrameCounter = c.n - 1;
    TickFrameClock();
    EXPECT_EQ(FrameCounter, c.n);
    EXPECT_EQ(Phase64, c.p64) << c.n;
    EXPECT_EQ(Phase32, c.p32) << c.n;
    EXPECT_EQ(Phase16, c.p16) << c.n;
    EXPECT_EQ(Phase12, c.p12) << c.n;
    EXPECT_FLOAT_EQ(PulseA, c.pulseA) << c.n;
    EXPECT_FLOAT_EQ(PulseB, c.pulseB) << c.n;
  }
}

TEST_F(FrameClockTest, AnimTicksCountFiftyMillisecondStepsAndCatchUp) {
  TickFrameClock();
  const uint32_t start = AnimTicks;
  kit.AdvanceUs(50000);
  TickFrameClock();
  EXPECT_EQ(AnimTicks, start + 1);
  TickFrameClock();
  EXPECT_EQ(AnimTicks, start + 1);  // same time, no step
  kit.AdvanceUs(200000);  // a long frame: all four steps counted at once
  TickFrameClock();
  EXPECT_EQ(AnimTicks, start + 5);
  kit.AdvanceUs(1000);  // just past the reference: counts the next step
  TickFrameClock();
  EXPECT_EQ(AnimTicks, start + 6);
  kit.AdvanceUs(48000);
  TickFrameClock();
  EXPECT_EQ(AnimTicks, start + 6);
}

// The 31-bit millisecond tick wraps after 24.8 days of running; the steps go on
// across the wrap instead of stopping for good.
TEST_F(FrameClockTest, AnimTicksKeepCountingAcrossTheTickWrap) {
  kit.AdvanceUs(((int64_t{1} << 31) - 120) * 1000 - kit.NowUs());
  ResetAnimTicks();
  TickFrameClock();
  const uint32_t start = AnimTicks;
  kit.AdvanceUs(100000);  // 20 ms before the wrap
  TickFrameClock();
  EXPECT_EQ(AnimTicks, start + 2);
  kit.AdvanceUs(40000);  // 20 ms after it
  TickFrameClock();
  EXPECT_EQ(AnimTicks, start + 3);
  kit.AdvanceUs(50000);
  TickFrameClock();
  EXPECT_EQ(AnimTicks, start + 4);
}
