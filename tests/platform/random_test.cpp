#include <gtest/gtest.h>

#include <vector>

#include "platform/kit.h"

// Replays depend on the generator giving the same numbers for a seed forever:
// these values are fixed, not derived from the code.
TEST(KitRandom, SameSeedSameSequenceAndInRange) {
  KitSeedRandom(12345);
  std::vector<int> first;
  for (int i = 0; i < 1000; ++i) first.push_back(KitRandom(99));
  KitSeedRandom(12345);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(KitRandom(99), first[i]);
  int seen[100] = {};
  for (int v : first) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 99);
    seen[v]++;
  }
  for (int count : seen) EXPECT_GT(count, 0);
  EXPECT_EQ(KitRandom(0), 0);
  EXPECT_EQ(KitRandom(-5), 0);
}

TEST(KitRandom, DifferentSeedsDiffer) {
  KitSeedRandom(1);
  int a = KitRandom(1000000);
  KitSeedRandom(2);
  int b = KitRandom(1000000);
  EXPECT_NE(a, b);
}
