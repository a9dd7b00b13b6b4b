/*
 * Checks the waiting screens (a notice, a wait over the picture, a click wait and paged text)
 * against a headless kit whose keys, clicks and window closes are scheduled by frame number. Each
 * test queues its input first, then calls the blocking screen and reads back the return value, the
 * frames presented and the cursor shape. Hooks registered with At run at a given frame, so a test
 * can capture state while the screen is still waiting. Golden images compare the last frame before
 * a key against stored pictures in both languages.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "render/screen_filters.h"
#include "shell/mouse_cursor.h"
#include "tests/ui/ui_fixture.h"
#include "text/text_layout.h"
#include "ui/notice.h"
#include "ui/picture_wait.h"
#include "ui/text_pages.h"

namespace {

// Paints the frame, backdrop and scene buffers so every frame starts from the same known
// background.
class WaitTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Paint();
  }
  void Paint() {
    PaintBackground(FrameSurface);
    PaintBackground(BackdropBuffer);
    PaintBackground(SceneBuffer);
  }
};

// Each case gets a fresh kit, so every run starts again at frame 0 and presents the same 15
// frames.
TEST_F(WaitTest, ANoticeWaitsForAKeyOrButtonAndRestoresTheCursor) {
  struct Case {
    int key;  // 0: the right button
  } cases[] = {{KitKeyTab}, {KitKeyEnter}, {0}};
  for (const Case& c : cases) {
    FreshKit();
    Paint();
    CursorShape = 5;
    int shapeWhileWaiting = 0;
    // Reads the shape at frame 12, while the notice is still waiting, and before the key at frame
    // 14 ends it.
    At(12, [&](HeadlessKit&) { shapeWhileWaiting = CursorShape; });
    if (c.key)
      PressKeyAt(Kit(), 14, c.key);
    else
      ClickAt(Kit(), 14, 10, 10, true);
    // The position and colour arguments are all 0, so the same notice is shown in every case.
    EXPECT_EQ(ShowNotice("Wait for it", 0, 0, 0), 0);
    EXPECT_EQ(shapeWhileWaiting, kCursorContinue);
    EXPECT_EQ(CursorShape, 5);
    // 9 dissolve frames, then the wait frames up to the key, then the softened frame.
    EXPECT_EQ(Kit().FramesPresented(), 15);
  }
}

// The button pressed at frame 1 and released at frame 2 cuts the dissolve short, so Enter at frame
// 5 closes the notice after 6 frames rather than the full dissolve plus wait.
TEST_F(WaitTest, AClickDuringTheDissolveShowsTheNoticeAtOnce) {
  ButtonsAt(1, 1);
  ButtonsAt(2, 0);
  PressKeyAt(Kit(), 5, KitKeyEnter);
  EXPECT_EQ(ShowNotice("Quick", 0, 0, 0), 0);
  EXPECT_EQ(Kit().FramesPresented(), 6);
}

// With an empty picture surface the wait returns 1 before presenting a single frame.
TEST_F(WaitTest, WaitOverPictureEndsAtOnceWithoutAPicture) {
  PictureSurface = {};
  EXPECT_EQ(RunPictureWait(), 1);
  EXPECT_EQ(Kit().FramesPresented(), 0);
  PictureSurface = SceneBuffer;
  PressKeyAt(Kit(), 3, KitKeySpace);
  EXPECT_EQ(RunPictureWait(), 1);
  // The last frame is the picture softened (above the prompt at the bottom).
  Surface softened = SceneBuffer;
  // The copy is softened, leaving SceneBuffer untouched for the later screens that draw from it.
  std::vector<Pixel> copy(SceneBuffer.pixels, SceneBuffer.pixels + kScreenWidth * kScreenHeight);
  softened.pixels = copy.data();
  SoftenRect(softened, 0, 0, kScreenWidth, kScreenHeight);
  // Only the first 400 rows are compared, since the prompt is drawn over the softened picture
  // below them.
  const size_t aboveThePrompt = static_cast<size_t>(400) * kScreenWidth;
  EXPECT_TRUE(std::equal(copy.begin(), copy.begin() + aboveThePrompt, Kit().LastFrame().begin()));
}

TEST_F(WaitTest, TheWaitingPiecesCloseCleanly) {
  // Each sweep repaints first, so every close point starts from the same background; the second
  // argument is the number of frames the screen runs.
  ExpectCloseSweep([this] { Paint(); return ShowNotice("Closing", 0, 0, 0); }, 12);
  ExpectCloseSweep([this] { Paint(); return WaitForClick(SceneBuffer); }, 3);
  PictureSurface = BackdropBuffer;
  ExpectCloseSweep([this] { Paint(); return RunPictureWait(); }, 3);
  LoadLanguage(0);
  // Two pages: a dissolve and a wait each.
  ExpectCloseSweep([this] { Paint(); return ShowTextPages(GameText, 337, 338); }, 24,
                   [](HeadlessKit& k) { PressKeyAt(k, 11, KitKeyEnter); });
}

TEST_F(WaitTest, TextPagesShowEachPageInTurn) {
  LoadLanguage(0);
  PressKeyAt(Kit(), 11, KitKeyEnter);
  PressKeyAt(Kit(), 23, KitKeyEnter);
  std::vector<std::string> screens;
  // At frame 15 the second page's dissolve is under way, so both the pages screen and its
  // transition are on the stack.
  At(15, [&](HeadlessKit&) { screens.assign(RunningScreens().begin(), RunningScreens().end()); });
  EXPECT_EQ(ShowTextPages(GameText, 337, 338), 0);
  EXPECT_EQ(screens, (std::vector<std::string>{"pages", "transition"}));
  EXPECT_EQ(Kit().FramesPresented(), 24);
}

TEST_F(WaitTest, NoticeAndPageLookRightInBothLanguages) {
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    const char* suffix = language ? "_jp" : "_en";
    LoadLanguage(language);
    {
      FreshKit();
      Paint();
      const char* text = GetText(GameText, 307);
      int lines = 0;
      const int widest = MeasureBlock(TextFonts[1], text, &lines);
      // The notice is centred in a 920 by 526 area with 20 pixels per line; for example widest 300
      // and 2 lines give x 310 and y 243.
      const int x = (920 - widest) / 2, y = (526 - 20 * lines) / 2;
      // Keep the frame shown before the key: the notice itself.
      std::vector<uint16_t> shown;
      At(10, [&](HeadlessKit& k) { shown = k.LastFrame(); });
      PressKeyAt(Kit(), 11, KitKeyEnter);
      ASSERT_EQ(ShowNotice(text, 0, 0, 0), 0);
      // The compared rectangle starts 8 pixels above and to the left of the text and is padded to
      // cover the notice's frame.
      EXPECT_TRUE(MatchesGolden(shown.data(), kScreenWidth, {x - 8, y - 8, widest + 56, 20 * lines + 30},
                                std::string(DH_SOURCE_DIR) + "/tests/ui/golden/notice" + suffix + ".png",
                                std::string(DH_BIN_DIR) + "/../golden-out"));
    }
    {
      FreshKit();
      Paint();
      std::vector<uint16_t> shown;
      At(10, [&](HeadlessKit& k) { shown = k.LastFrame(); });
      PressKeyAt(Kit(), 11, KitKeyEnter);
      ASSERT_EQ(ShowTextPages(GameText, 337, 337), 0);
      EXPECT_TRUE(MatchesGolden(shown.data(), kScreenWidth, {120, 20, 720, 500},
                                std::string(DH_SOURCE_DIR) + "/tests/ui/golden/text_page" + suffix + ".png",
                                std::string(DH_BIN_DIR) + "/../golden-out"));
    }
  }
}

}  // namespace
