#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "dungeon/content_tables.h"

TEST(ContentTables, BreedResultConsultsOnlyTheFirstKindsRules) {
  struct Case {
    int a, b, result;
  } cases[] = {
      {8, 2, 9},    // Golem with Melt Zombie: Golem's first rule
      {2, 8, 9},    // Melt Zombie with Golem: Melt Zombie's own second rule
      {1, 4, 2},    // Zombie with Slime
      {4, 1, 2},    // Slime with Zombie
      {6, 3, 12},   // Prince Slime with Core Ghost
      {3, 6, 12},   // Core Ghost with Prince Slime
      {12, 3, 0},   // an egg breeds nothing
      {9, 10, 0},   // Demon's only rule is with Demon
      {10, 9, 0},
      {0, 1, 0},
      {43, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(BreedResult(c.a, c.b), c.result) << c.a << " x " << c.b;
}

TEST(ContentTables, LevelCaps) {
  struct Case {
    int kind, cap;
  } cases[] = {{1, 7}, {4, 7}, {12, 2}, {14, 2}, {16, 99}, {19, 99}, {41, 99}, {2, 10}, {3, 18}, {15, 30}};
  for (const Case& c : cases) EXPECT_EQ(LevelCap(c.kind), c.cap) << "kind " << c.kind;
}

TEST(ContentTables, SpareKindsAreNeverBreedResults) {
  for (int k = 0; k < kKindCount; ++k) {
    for (int r : {KindDefs[k].breedResult1, KindDefs[k].breedResult2}) {
      EXPECT_TRUE(r == 0 || (r >= 1 && r <= 16)) << "kind " << k << " breeds " << r;
    }
  }
}

TEST(ContentTables, ResearchStopsBeforeTheUnnamedItems) {
  for (int i = 1; i < 33; ++i) EXPECT_NE(ItemDefs[i].researchClass1, 0) << "item " << i;
  EXPECT_STREQ(ItemDefs[33].name, "???");
  EXPECT_EQ(ItemDefs[33].researchClass1, 0);
  EXPECT_EQ(ItemDefs[34].researchClass2, 0);
}

TEST(ContentTables, NameTablesArePlainAsciiWithoutRepeats) {
  struct List {
    const char* const* names;
    int count;
  } lists[] = {{SurnameTable, kSurnameCount}, {MaleNameTable, kMaleNameCount}, {FemaleNameTable, kFemaleNameCount}};
  for (const List& list : lists) {
    std::set<std::string> seen;
    for (int i = 0; i < list.count; ++i) {
      ASSERT_NE(list.names[i], nullptr) << i;
      const std::string name = list.names[i];
      EXPECT_GE(name.size(), 3u) << i;
      for (char c : name) EXPECT_TRUE(c > ' ' && c < 0x7F) << name;
      EXPECT_TRUE(seen.insert(name).second) << "repeated: " << name;
    }
  }
}
