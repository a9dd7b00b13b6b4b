/*
 * Runs ShowChoiceList through the headless kit: clicks and keys are scheduled at frame numbers
 * beforehand, then the list runs until it answers. Rows answer 1 to count, the extra button count
 * + 1 and a cancel 0. Sounds are checked in order of play: 8 on hover, 4 on a choice, 1 on cancel.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"
#include "ui/choice_list.h"

namespace {

// Three rows of 460: the list at (245, 183, 470, 174); rows at x 250..709,
// y 185, 243 and 301, 54 high. An extra button (240 x 58) at (360, 373).
constexpr const char* kLabels[] = {"First", "Second", "Third\nin two lines"};

class ChoiceListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    PaintBackground(FrameSurface);
    LoadSounds();
  }
  // Bit i of disabled disables row i + 1: 0b010 disables the second row, so a click there is
  // ignored.
  int Choose(uint32_t disabled = 0, int extraKind = 0, bool darken = false) {
    return ShowChoiceList(0, 0, kLabels, 3, darken, 4, disabled, extraKind, 0);
  }
};

TEST_F(ChoiceListTest, AClickOnARowOrTheExtraButtonChoosesIt) {
  // (400, 260) lies in the second row (y 243 to 296, x 250 to 709), so the answer is 2.
  ClickAt(Kit(), 3, 400, 260);
  EXPECT_EQ(Choose(), 2);
  EXPECT_EQ(SoundsPlayed(), (std::vector<int>{8, 4}));  // the hover, then the choice

  FreshKit();
  // (480, 400) lies inside the extra button, x 360 to 599 and y 373 to 430, which exists only when
  // extraKind is 1.
  ClickAt(Kit(), 3, 480, 400);
  EXPECT_EQ(Choose(0, 1), 4);  // count + 1
}

TEST_F(ChoiceListTest, EscapeAndTheRightButtonCancel) {
  PressKeyAt(Kit(), 2, KitKeyEscape);
  EXPECT_EQ(Choose(), 0);
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{1});
  FreshKit();
  ClickAt(Kit(), 2, 400, 260, true);  // even over a row
  EXPECT_EQ(Choose(), 0);
}

TEST_F(ChoiceListTest, TheKeyboardStartsOnTheFirstEnabledRow) {
  PressKeyAt(Kit(), 2, KitKeyEnter);
  // Rows 1 and 2 are disabled, so the focus starts on row 3 and Enter answers 3.
  EXPECT_EQ(Choose(0b011), 3);

  FreshKit();
  PressKeyAt(Kit(), 2, KitKeyDown);
  PressKeyAt(Kit(), 4, KitKeyEnter);
  EXPECT_EQ(Choose(0b010), 3);  // down from row 0 skips the disabled row 1
}

TEST_F(ChoiceListTest, DisabledRowsIgnoreClicks) {
  // The click on the disabled row does nothing, so the list keeps running until Escape at frame 6
  // and answers 0.
  ClickAt(Kit(), 3, 400, 260);
  PressKeyAt(Kit(), 6, KitKeyEscape);
  EXPECT_EQ(Choose(0b010), 0);
}

TEST_F(ChoiceListTest, AClickOutsideCancelsOnlyAfterTheFirstSixteenFrames) {
  PressKeyAt(Kit(), 2, KitKeyEscape);
  ASSERT_EQ(Choose(0, 1), 0);  // composes the list
  ChoiceListState& list = ChoiceList();
  SetMouse(100, 100);
  InputHeld = kInputLeftButton;
  // With the left button held at (100, 100), outside the list, frame 15 still answers 0 and frame
  // 16 cancels with 1.
  EXPECT_EQ(ChoiceListFrame(15), 0);
  EXPECT_EQ(ChoiceListFrame(16), 1);
  // Over the extra button it is no cancel.
  InputHeld = kInputLeftButton;
  // The list's hot spots are reset before the pointer moves onto the extra button, so that click
  // is judged afresh.
  ResetHotSpots(list.list);
  SetMouse(480, 400);
  EXPECT_EQ(ChoiceListFrame(30), 0);
}

TEST_F(ChoiceListTest, ClosingTheWindowAtAnyFrame) {
  // The background is repainted before each call, so every run starts from the same frame.
  ExpectCloseSweep([this] { PaintBackground(FrameSurface); return Choose(0, 1, true); }, 5);
}

TEST_F(ChoiceListTest, LooksRightInBothLanguages) {
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    FreshKit();
    PaintBackground(FrameSurface);
    LoadLanguage(language);
    // Labels come from GameText 334 to 336 in the loaded language; 0b100 disables the third row,
    // and frame 5 is captured after Down at frame 3.
    const char* labels[] = {GetText(GameText, 334), GetText(GameText, 335), GetText(GameText, 336)};
    // The focus moved down to the second row by the keyboard.
    SetMouse(100, 100);
    PressKeyAt(Kit(), 3, KitKeyDown);
    std::vector<uint16_t> shown;
    At(5, [&](HeadlessKit& k) { shown = k.LastFrame(); });
    PressKeyAt(Kit(), 6, KitKeyEscape);
    ASSERT_EQ(ShowChoiceList(0, 0, labels, 3, true, 4, 0b100, 1, 0), 0);
    EXPECT_TRUE(MatchesGolden(shown.data(), kScreenWidth, {187, 175, 536, 265},
                              std::string(DH_SOURCE_DIR) + "/tests/ui/golden/choice_list" + (language ? "_jp" : "_en") + ".png",
                              std::string(DH_BIN_DIR) + "/../golden-out"));
  }
}

}  // namespace
