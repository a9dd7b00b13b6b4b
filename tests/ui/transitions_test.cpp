#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "render/colour.h"
#include "render/colour_tables.h"
#include "tests/ui/ui_fixture.h"
#include "ui/transitions.h"

namespace {

class TransitionTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Paint();
  }
  void Paint() {
    PaintBackground(SceneBuffer);
    PaintBackground(BackdropBuffer);
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) FrameSurface.pixels[i] = 0x7FFF;
  }
  // Keeps the picture presented as frame n (1-based) when the program next
  // handles messages.
  void Capture(int n) {
    At(n, [this](HeadlessKit& k) { captured.push_back(k.LastFrame()); });
  }
  Pixel Captured(size_t i, int x, int y) const { return captured[i][static_cast<size_t>(y) * kScreenWidth + x]; }
  bool ShowsScene() const { return Kit().LastFrame() == std::vector<uint16_t>(SceneBuffer.pixels, SceneBuffer.pixels + kScreenWidth * kScreenHeight); }
  std::vector<std::vector<uint16_t>> captured;
};

struct TransitionCase {
  const char* name;
  std::function<int()> run;
  int frames;         // presented without input
  int skippedFrames;  // presented with a click after the first frame
  int64_t periodUs;   // its own frame period
  Pixel finalPixel;   // -1: the final picture is SceneBuffer
};

std::vector<TransitionCase> Cases() {
  // The backdrop and the scene hold the same picture, so every "reveal the
  // new picture" transition ends on SceneBuffer's pixels.
  return {
      {"FadeToBlack", [] { return FadeToBlack(FrameSurface, 30); }, 10, 2, 1000000 / 31, 0},
      {"FadeToWhite", [] { return FadeToWhite(FrameSurface); }, 30, 2, 32258, 0x7FFF},
      {"WipeReveal", [] { return WipeReveal(FrameSurface); }, 35, 2, 34482, 0xFFFF},
      {"Dissolve3x3", [] { return Dissolve3x3(FrameSurface, SceneBuffer, 25); }, 9, 2, 1000000 / 26, 0xFFFF},
      {"BlindsCrossFade", [] { return BlindsCrossFade(SceneBuffer, 0.5f, 30); }, 14, 2, 1000000 / 31, 0xFFFF},
      // A click ends only the first pass; the second still runs its 20 steps.
      {"MirroredBlockReveal", [] { return MirroredBlockReveal(FrameSurface, SceneBuffer); }, 41, 22, 24390, 0xFFFF},
  };
}

TEST_F(TransitionTest, EachRunsItsFramesAtItsOwnPeriodAndEndsOnItsPicture) {
  for (const TransitionCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    FreshKit();
    Paint();
    int64_t periodInside = 0;
    std::vector<std::string> screens;
    At(1, [&](HeadlessKit&) {
      periodInside = FramePeriodUs;
      screens.assign(RunningScreens().begin(), RunningScreens().end());
    });
    ClickFlashes[3].timer = 4;
    ASSERT_EQ(c.run(), 0);
    EXPECT_EQ(Kit().FramesPresented(), c.frames);
    EXPECT_EQ(periodInside, c.periodUs);
    EXPECT_EQ(screens, std::vector<std::string>{"transition"});
    EXPECT_EQ(FramePeriodUs, kGameFramePeriodUs);
    EXPECT_TRUE(RunningScreens().empty());
    EXPECT_EQ(ClickFlashes[3].timer, 0);
    if (c.finalPixel == 0xFFFF)
      EXPECT_TRUE(ShowsScene());
    else
      EXPECT_EQ(Kit().LastFrame(), std::vector<uint16_t>(kScreenWidth * kScreenHeight, c.finalPixel));
  }
}

TEST_F(TransitionTest, AClickJumpsToTheFinalPicture) {
  for (const TransitionCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    FreshKit();
    Paint();
    ButtonsAt(1, 1);
    ASSERT_EQ(c.run(), 0);
    EXPECT_EQ(Kit().FramesPresented(), c.skippedFrames);
    if (c.finalPixel == 0xFFFF)
      EXPECT_TRUE(ShowsScene());
    else
      EXPECT_EQ(Kit().LastFrame(), std::vector<uint16_t>(kScreenWidth * kScreenHeight, c.finalPixel));
  }
}

TEST_F(TransitionTest, ClosingAtAnyFrameEndsAtOnceWithThePeriodRestored) {
  for (const TransitionCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ExpectCloseSweep([&] { Paint(); return c.run(); }, c.frames - 1);
  }
}

TEST_F(TransitionTest, FadeToBlackDarkensBySevenEighthsAFrame) {
  Capture(1);
  Capture(5);
  ASSERT_EQ(FadeToBlack(FrameSurface, 30), 0);
  Pixel expected = 0x7FFF;
  expected = DarkenTable(6)[expected];
  EXPECT_EQ(Captured(0, 100, 100), expected);
  for (int i = 0; i < 4; ++i) expected = DarkenTable(6)[expected];
  EXPECT_EQ(Captured(1, 100, 100), expected);
  EXPECT_NE(expected, 0);
}

TEST_F(TransitionTest, FadeToWhiteStartsFromTheBackdrop) {
  Capture(1);
  Capture(15);
  ASSERT_EQ(FadeToWhite(FrameSurface), 0);
  const Pixel p = PixelOf(BackdropBuffer, 300, 200);
  EXPECT_EQ(Captured(0, 300, 200), BlendColour(p, 248, 248, 248, 247));  // (1 - 1/30) * 256
  EXPECT_EQ(Captured(1, 300, 200), BlendColour(p, 248, 248, 248, 128));  // (1 - 15/30) * 256
}

TEST_F(TransitionTest, DissolveCopiesEveryPixelOnceInItsOrder) {
  // Frame k copies row phase R[k], column phase Q[k]: (0, 0) first, (1, 1) fifth.
  Capture(1);
  Capture(5);
  ASSERT_EQ(Dissolve3x3(FrameSurface, SceneBuffer, 25), 0);
  EXPECT_EQ(Captured(0, 3, 6), PixelOf(SceneBuffer, 3, 6));
  EXPECT_EQ(Captured(0, 4, 4), 0x7FFF);
  EXPECT_EQ(Captured(1, 4, 4), PixelOf(SceneBuffer, 4, 4));
  EXPECT_EQ(Captured(1, 0, 1), 0x7FFF);  // row phase 1, column phase 0: the eighth
}

TEST_F(TransitionTest, BlindsBlendEachBandsLeadingRowsBeforeCopyingThem) {
  Capture(1);
  Capture(8);
  ASSERT_EQ(BlindsCrossFade(SceneBuffer, 0.5f, 30), 0);
  // First frame (i = -4): only row 0 of each band, blended half way.
  EXPECT_EQ(Captured(0, 200, 10), BlendColour(PixelOf(SceneBuffer, 200, 10), 248, 248, 248, 128));
  EXPECT_EQ(Captured(0, 200, 11), 0x7FFF);
  // Eighth frame (i = 3): rows 0..3 copied, row 4 blended three times, row 8 untouched.
  EXPECT_EQ(Captured(1, 200, 13), PixelOf(SceneBuffer, 200, 13));
  Pixel blended = 0x7FFF;
  for (int i = 0; i < 4; ++i)
    blended = BlendColour(PixelOf(SceneBuffer, 200, 14), red8(blended), green8(blended), blue8(blended), 128);
  EXPECT_EQ(Captured(1, 200, 14), blended);
  EXPECT_EQ(Captured(1, 200, 18), 0x7FFF);
}

TEST_F(TransitionTest, BlockRevealSlidesMirroredCornersIn) {
  Capture(2);
  ASSERT_EQ(MirroredBlockReveal(FrameSurface, SceneBuffer), 0);
  // Step 2 of the first pass copies source (1, 0) of each block to (19, 18),
  // and the same mirrored into the other three quadrants.
  EXPECT_EQ(Captured(0, 19, 18), PixelOf(SceneBuffer, 1, 0));
  EXPECT_EQ(Captured(0, 959 - 19, 18), PixelOf(SceneBuffer, 959 - 1, 0));
  EXPECT_EQ(Captured(0, 19, 539 - 18), PixelOf(SceneBuffer, 1, 539));
  EXPECT_EQ(Captured(0, 959 - 19, 539 - 18), PixelOf(SceneBuffer, 958, 539));
  EXPECT_EQ(Captured(0, 18, 18), 0x7FFF);
}

TEST_F(TransitionTest, WipeRevealsEachRowFromTheLeft) {
  Capture(1);
  Capture(17);
  ASSERT_EQ(WipeReveal(FrameSurface), 0);
  for (int y : {0, 200, 539}) {
    EXPECT_EQ(Captured(0, 959, y), 0x7FFF);  // at most 44 pixels in
    EXPECT_EQ(Captured(1, 0, y), PixelOf(BackdropBuffer, 0, y));  // 17 steps of 30 pass any start
  }
}

}  // namespace
