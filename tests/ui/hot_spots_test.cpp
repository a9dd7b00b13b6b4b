#include <gtest/gtest.h>

#include <vector>

#include "ui/hot_spots.h"

namespace {

// Three buttons in a row, the middle one disabled, and a record of painter calls.
class HotSpotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    painted.clear();
    hovered.clear();
    spots[0] = {kHotSpotNormal, 10, 10, 40, 20, Painter, 0};
    spots[1] = {kHotSpotDisabled, 60, 10, 40, 20, Painter, 1};
    spots[2] = {kHotSpotNormal, 110, 10, 40, 20, Painter, 2};
    spots[3] = {};
    list = {spots, -1, kPhaseIdle};
    ResetHotSpots(list);
    SetHoverCallback([](const HotSpot&, int index) { hovered.push_back(index); });
  }
  void TearDown() override { SetHoverCallback(nullptr); }

  int Frame(int x, int y, bool held) {
    painted.clear();
    return UpdateHotSpots(list, &index, surface, x, y, held, 0);
  }

  static void Painter(const Surface&, const HotSpot& spot, uint32_t) { painted.push_back({spot.spare, spot.state}); }
  static inline std::vector<std::pair<int, int>> painted;  // (entry, state)
  static inline std::vector<int> hovered;

  HotSpot spots[4];
  HotSpotList list;
  int index = -2;
  Pixel pixels[1] = {};
  Surface surface{pixels, 0, 0, 1, 1, 2};
};

TEST_F(HotSpotTest, PressAndReleaseOnTheSameEntryChoosesIt) {
  EXPECT_EQ(Frame(20, 15, false), kPhaseIdle);  // hover
  EXPECT_EQ(index, 0);
  EXPECT_EQ(spots[0].state, kHotSpotHovered);
  EXPECT_EQ(Frame(20, 15, true), kPhasePressed);
  EXPECT_EQ(spots[0].state, kHotSpotPressed);
  EXPECT_EQ(Frame(21, 16, false), kPhaseChosen);
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(painted.empty());  // the choosing frame paints nothing
  EXPECT_EQ(list.phase, kPhaseIdle);  // and leaves the list reset
  EXPECT_EQ(list.current, -1);
  EXPECT_EQ(spots[0].state, kHotSpotNormal);
}

TEST_F(HotSpotTest, DraggingOffKeepsThePressAndReleasingElsewhereCancels) {
  Frame(120, 15, true);  // press on entry 2
  EXPECT_EQ(list.phase, kPhasePressed);
  // Off it, still held (even over entry 0): the press stays with entry 2, shown normal.
  EXPECT_EQ(Frame(20, 15, true), kPhasePressed);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(spots[2].state, kHotSpotNormal);
  EXPECT_EQ(spots[0].state, kHotSpotNormal);
  // Back on it and released: chosen.
  EXPECT_EQ(Frame(125, 15, true), kPhasePressed);
  EXPECT_EQ(Frame(125, 15, false), kPhaseChosen);
  EXPECT_EQ(index, 2);

  Frame(120, 15, true);
  Frame(300, 300, true);
  EXPECT_EQ(Frame(300, 300, false), kPhaseIdle);  // released off: nothing chosen
  EXPECT_EQ(index, -1);
  EXPECT_EQ(list.current, -1);
  EXPECT_EQ(Frame(125, 15, false), kPhaseIdle);  // a later release over it does not choose
}

TEST_F(HotSpotTest, DraggingOntoAnEntryWhileHeldPressesIt) {
  EXPECT_EQ(Frame(300, 300, true), kPhaseIdle);
  EXPECT_EQ(Frame(20, 15, true), kPhasePressed);  // dragged on while held: a press there
  EXPECT_EQ(Frame(20, 15, false), kPhaseChosen);  // the rule is press-and-release over one entry
}

TEST_F(HotSpotTest, DisabledEntriesArePaintedButNeverHit) {
  EXPECT_EQ(Frame(70, 15, true), kPhaseIdle);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(spots[1].state, kHotSpotDisabled);
  EXPECT_EQ(painted, (std::vector<std::pair<int, int>>{{0, 2}, {1, 1}, {2, 2}}));
}

TEST_F(HotSpotTest, HoverMovesBackUpTheListAndTheCallbackSeesEachChange) {
  Frame(120, 15, false);
  Frame(121, 15, false);
  Frame(20, 15, false);
  EXPECT_EQ(index, 0);
  Frame(300, 300, false);
  Frame(20, 15, false);
  EXPECT_EQ(hovered, (std::vector<int>{2, 0, 0}));
}

TEST_F(HotSpotTest, AChosenListKeepsReportingUntilReset) {
  list.phase = kPhaseChosen;
  list.current = 2;
  EXPECT_EQ(Frame(300, 300, false), kPhaseChosen);
  EXPECT_EQ(index, 2);
  ResetHotSpots(list);
  EXPECT_EQ(Frame(300, 300, false), kPhaseIdle);
}

}  // namespace
