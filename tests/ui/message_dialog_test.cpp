/*
 * Drives the message dialog through the headless kit. Input is queued ahead for given frames with
 * PressKeyAt, ClickAt, MoveAt and ButtonsAt; ShowMessage then runs frames until it gets an answer
 * and returns it. The fixture paints a background first, so the dialog always draws over the same
 * screen. The tests check the window rectangle clamped to the screen, which key or right click
 * answers under each button set and with which sound, the rule that a button acts only on release
 * over the button that was pressed, the arming that ignores a button already held when the dialog
 * opens, closing the window at any frame, and golden images in both languages.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/colour.h"
#include "tests/ui/ui_fixture.h"
#include "text/text_layout.h"
#include "ui/message_dialog.h"

namespace {

class MessageDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    PaintBackground(FrameSurface);
  }
  // An empty OK/CANCEL (or other set) dialog: 460 x 140 at (250, 200); its
  // buttons at (320, 282) and (500, 282), 140 x 40.
  int Ask(int buttonSet, int dx = 0) {
    return ShowMessage(dx, 0, nullptr, buttonSet, kBackdropAsIs, 3, 1, kMessageBarYellow, kMessageBandYellow);
  }
};

// A dx or dy offset moves the default 460 x 140 window from (250, 200). A window that would end
// past x 952 is pushed back left. Negative corners become 0. Text that is too tall or too wide
// clamps the window to 524 px high at y 8, or to 944 px wide at x 8.
TEST_F(MessageDialogTest, WindowIsSizedToTheTextAndKeptOnTheScreen) {
  std::string tall;
  for (int i = 0; i < 30; ++i) tall += "line\n";
  std::string wide(200, 'W');
  int lines = 0;
  // Confirms that the 200-letter W line really measures over 900 px in font 1, so the wide case
  // exercises the width clamp.
  ASSERT_GT(MeasureBlock(TextFonts[1], wide.c_str(), &lines), 900);
  struct Case {
    int dx, dy;
    const char* text;
    Rect expected;
  } cases[] = {
      {0, 0, nullptr, {250, 200, 460, 140}},
      {-48, 0, nullptr, {202, 200, 460, 140}},
      {600, 0, nullptr, {492, 200, 460, 140}},       // pushed back to end at 952
      {-900, -400, nullptr, {0, 0, 460, 140}},       // negative corners become 0
      {0, 0, tall.c_str(), {250, 8, 460, 524}},      // 22 x 30 + 80 = 740, clamped
      {0, 0, wide.c_str(), {8, 200, 944, 140}},      // clamped to 944 wide
  };
  for (const Case& c : cases) {
    const Rect r = MessageWindowRect(c.dx, c.dy, c.text);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}),
              (std::vector<int>{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
        << "dx " << c.dx << " dy " << c.dy;
  }
}

TEST_F(MessageDialogTest, KeysAndTheRightButtonAnswerByButtonSet) {
  struct Case {
    int buttonSet;
    int key;      // 0: the right button instead
    int result;
    int sound;
  } cases[] = {
      {kButtonsOk, KitKeyEscape, 1, 3},  // one button: Escape still answers 1, with sound A
      {kButtonsOk, KitKeyEnter, 0, 3},
      {kButtonsOkCancel, KitKeyEscape, 1, 1},
      {kButtonsOkCancel, 0, 1, 1},
      {kButtonsOkCancel, KitKeySpace, 0, 3},
      {kButtonsYesNo, KitKeyEscape, 1, 1},  // Escape answers NO
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("set " + std::to_string(c.buttonSet) + " key " + std::to_string(c.key));
    // A fresh kit and freshly loaded sounds for each case keep queued input and the played-sound
    // record from the previous case out of this one.
    FreshKit();
    LoadSounds();
    PaintBackground(FrameSurface);
    if (c.key)
      PressKeyAt(Kit(), 3, c.key);
    else
      ClickAt(Kit(), 3, 100, 100, true);
    EXPECT_EQ(Ask(c.buttonSet), c.result);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{c.sound});
  }
}

// The right click at frame 3 is ignored in a YES/NO question, so the answer comes from Enter at
// frame 6. That is why at least 7 frames must have been presented.
TEST_F(MessageDialogTest, TheRightButtonDoesNothingInAYesNoQuestion) {
  ClickAt(Kit(), 3, 100, 100, true);
  PressKeyAt(Kit(), 6, KitKeyEnter);
  EXPECT_EQ(Ask(kButtonsYesNo), 0);
  EXPECT_GE(Kit().FramesPresented(), 7);
}

TEST_F(MessageDialogTest, ButtonsActOnReleaseOverThePressedButton) {
  // Press on CANCEL, drag off, release: nothing. Then press on OK, drag off
  // and back, release on it: OK.
  MoveAt(Kit(), 3, 560, 300);
  ButtonsAt(3, 1);
  MoveAt(Kit(), 4, 700, 450);
  ButtonsAt(5, 0);
  MoveAt(Kit(), 7, 330, 290);
  ButtonsAt(7, 1);
  MoveAt(Kit(), 8, 100, 100);
  MoveAt(Kit(), 9, 331, 291);
  ButtonsAt(10, 0);
  EXPECT_EQ(Ask(kButtonsOkCancel), 0);
  // Needing at least 10 frames shows that the answer came from the release at frame 10, not from
  // the earlier cancelled press on CANCEL.
  EXPECT_GE(Kit().FramesPresented(), 10);
}

TEST_F(MessageDialogTest, TheDisabledSecondButtonOfAnOkDialogIsNeverHit) {
  // In a one-button dialog the second button's place at (560, 300) is disabled, so this click
  // chooses nothing and Enter at frame 6 answers 0.
  ClickAt(Kit(), 3, 560, 300);
  PressKeyAt(Kit(), 6, KitKeyEnter);
  EXPECT_EQ(Ask(kButtonsOk), 0);
  EXPECT_GE(Kit().FramesPresented(), 7);
}

TEST_F(MessageDialogTest, ADialogOpenedWithTheButtonHeldWaitsForItsRelease) {
  PressKeyAt(Kit(), 3, KitKeyEscape);
  // This first call is answered by Escape only to leave the dialog and its buttons composed; after
  // it, MessageDialogFrame is stepped by hand with armed cleared.
  ASSERT_EQ(Ask(kButtonsOkCancel), 1);  // composes the dialog and its buttons
  MessageDialogState& box = MessageDialog();
  box.armed = false;
  SetMouse(330, 290);  // over OK
  InputHeld = kInputLeftButton;
  EXPECT_EQ(MessageDialogFrame(0), 0);
  EXPECT_FALSE(box.armed);
  InputHeld = 0;
  EXPECT_EQ(MessageDialogFrame(1), 0);  // the release arms it and chooses nothing
  EXPECT_TRUE(box.armed);
  InputHeld = kInputLeftButton;
  EXPECT_EQ(MessageDialogFrame(2), 0);
  InputHeld = 0;
  EXPECT_EQ(MessageDialogFrame(3), 1);  // a fresh click does
}

TEST_F(MessageDialogTest, ClosingTheWindowAtAnyFrame) {
  // The background is repainted inside the lambda, so every call of it starts the dialog from the
  // same screen.
  ExpectCloseSweep([this] { PaintBackground(FrameSurface); return Ask(kButtonsOkCancel); }, 6);
  // The darkening background runs two timed frames first.
  ExpectCloseSweep(
      [] {
        PaintBackground(FrameSurface);
        return ShowMessage(0, 0, "?", kButtonsYesNo, kBackdropFadeDark, 0, 1, kMessageBarOrange, kNoBand);
      },
      5);
}

TEST_F(MessageDialogTest, LooksRightInBothLanguages) {
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    FreshKit();
    PaintBackground(FrameSurface);
    LoadLanguage(language);
    const char* text = GetText(GameText, 10);
    const Rect w = MessageWindowRect(0, 0, text);
    // The pointer is placed over the first button, and Escape at frame 4 answers 1. The window,
    // widened by 20 px on each side and 24 px above and below, is then matched against the golden
    // image for that language.
    SetMouse(w.x + w.width / 2 - 100, w.y + w.height - 40);  // over the first button
    PressKeyAt(Kit(), 4, KitKeyEscape);
    ASSERT_EQ(ShowMessage(0, 0, text, kButtonsYesNo, kBackdropDarkSoft, 0, 1, kMessageBarYellow, kMessageBandYellow), 1);
    EXPECT_TRUE(ShownMatches({w.x - 20, w.y - 24, w.width + 40, w.height + 48},
                             language ? "message_yes_no_jp" : "message_yes_no_en"));
  }
}

}  // namespace
