/*
 * Exercises the shell's frame pacing and presentation on the headless kit, whose clock only moves
 * when a test or an EndFrame wait moves it. EndFrame tops each frame up to kGameFramePeriodUs and
 * presents it. RunFrameLoop pushes a named screen, runs a per-frame callback until it returns
 * non-zero, and then restores the frame period. Presentation also applies screen shake, the F8
 * screenshot and the rate overlay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit_keys.h"
#include "platform/program_folders.h"
#include "render/frame_image.h"
#include "tests/shell/shell_fixture.h"

using FrameLoopTest = ShellTest;

// The frame does 10 ms of work, and EndFrame waits only the rest of the period, so the clock lands
// exactly one period after the start.
TEST_F(FrameLoopTest, EndFrameKeepsThePeriodAndStartsLateFramesFromNow) {
  const int64_t start = kit.NowUs();
  kit.AdvanceUs(10000);  // the frame's own work
  ASSERT_EQ(EndFrame(0), 0);
  EXPECT_EQ(kit.NowUs(), start + kGameFramePeriodUs);
  EXPECT_EQ(kit.FramesPresented(), 1);

  kit.AdvanceUs(50000);  // late: no wait, nothing made up
  const int64_t late = kit.NowUs();
  ASSERT_EQ(EndFrame(0), 0);
  EXPECT_EQ(kit.NowUs(), late);
  // After a late frame the next deadline is counted from that late moment, not from the old
  // schedule, so only the 1 ms of work is topped up.
  kit.AdvanceUs(1000);
  ASSERT_EQ(EndFrame(0), 0);
  EXPECT_EQ(kit.NowUs(), late + kGameFramePeriodUs);
}

// With right Shift held, EndFrame returns without moving the clock at all. The overlay is looked
// for as 0x7FFF pixels in the top-left 40×10 corner of the 960-wide frame.
TEST_F(FrameLoopTest, ShiftLiftsTheLimitAndLeftShiftShowsTheRate) {
  kit.SetKey(KitKeyRightShift, true);
  UpdateInput();
  const int64_t start = kit.NowUs();
  ASSERT_EQ(EndFrame(0), 0);
  EXPECT_EQ(kit.NowUs(), start);
  auto overlayPixels = [&] {
    int lit = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 40; ++x) lit += kit.LastFrame()[y * 960 + x] == 0x7FFF;
    return lit;
  };
  // The target is cleared first so any lit pixel in the corner can only come from the overlay.
  KitClearDrawTarget();
  ASSERT_EQ(EndFrame(0), 0);
  EXPECT_EQ(overlayPixels(), 0);  // right Shift: no overlay

  kit.SetKey(KitKeyRightShift, false);
  kit.SetKey(KitKeyLeftShift, true);
  UpdateInput();
  KitClearDrawTarget();
  ASSERT_EQ(EndFrame(1), 0);
  EXPECT_EQ(overlayPixels(), 0);  // asked for none
  ASSERT_EQ(EndFrame(0), 0);
  EXPECT_GT(overlayPixels(), 20);
}

// A close request that is already pending makes EndFrame return -1 before anything is presented.
TEST_F(FrameLoopTest, WindowClosedDuringTheWait) {
  kit.RequestClose();
  EXPECT_EQ(EndFrame(0), -1);
  EXPECT_EQ(kit.FramesPresented(), 0);
}

// 12345 is a sentinel that no loop sets, so seeing it again proves the period was restored after a
// normal exit, a -1 from the callback, and a window close. With 9 the period inside is 100000 µs.
TEST_F(FrameLoopTest, RunFrameLoopRestoresThePeriodOnEveryWayOut) {
  FramePeriodUs = 12345;
  std::vector<int> frames;
  int64_t periodInside = 0;
  auto leaveAfterThree = [&](int frame) {
    frames.push_back(frame);
    periodInside = FramePeriodUs;
    return frame == 2 ? 7 : 0;
  };
  std::vector<std::string> namesInside;
  EXPECT_EQ(RunFrameLoop("outer", [&](int) {
              return RunFrameLoop("test", [&](int frame) {
                namesInside.assign(RunningScreens().begin(), RunningScreens().end());
                return leaveAfterThree(frame);
              }, 9);
            }, 30), 7);
  // Both screen names are on the stack while the inner callback runs, and both are popped once the
  // loops return.
  EXPECT_EQ(namesInside, (std::vector<std::string>{"outer", "test"}));
  EXPECT_TRUE(RunningScreens().empty());
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(periodInside, 100000);
  EXPECT_EQ(FramePeriodUs, 12345);
  // The inner callback returns 7 on frame 2. That value passes through the outer loop unchanged,
  // and only frames 0 and 1 are presented.
  EXPECT_EQ(kit.FramesPresented(), 2);  // the leaving frame is not presented

  EXPECT_EQ(RunFrameLoop("test", [](int) { return -1; }, 30), -1);
  EXPECT_EQ(FramePeriodUs, 12345);

  // The close is requested at frame 4, so exactly four frames are shown before the loop returns
  // -1.
  kit.AtFrame(4, [](HeadlessKit& k) { k.RequestClose(); });
  EXPECT_EQ(RunFrameLoop("test", [&](int) { periodInside = FramePeriodUs; return 0; }, 30), -1);
  EXPECT_EQ(periodInside, kGameFramePeriodUs);
  EXPECT_EQ(FramePeriodUs, 12345);
  EXPECT_EQ(kit.FramesPresented(), 4);
}

// Pressed input left over from before the loop is cleared before the first callback runs. A pixel
// written straight into FrameSurface shows up in the presented frame at the same 960-stride index.
TEST_F(FrameLoopTest, RunFrameLoopClearsInputAndShowsTheFrame) {
  InputRepeat = InputPressed = kInputEnter;
  FrameSurface.pixels[5 * 960 + 7] = 0x1234;
  int seen = -1;
  EXPECT_EQ(RunFrameLoop("test", [&](int) { seen = static_cast<int>(InputPressed); return 1; }, 30), 1);
  EXPECT_EQ(seen, 0);
  ASSERT_EQ(PresentFrame(), 0);
  EXPECT_EQ(kit.LastFrame()[5 * 960 + 7], 0x1234);
}

// A shake moves each shown frame, edge black, for its frames only; the frame
// surface itself is never moved.
TEST_F(FrameLoopTest, ShakeDisplacesTheShownFramesThenSettles) {
  ScreenFlags |= kScreenCursorHidden;
  // A pattern that repeats only every 997 pixels makes any displacement show up as a mismatch.
  for (int i = 0; i < 960 * 540; ++i) FrameSurface.pixels[i] = static_cast<Pixel>(0x4000 | (i % 997));
  const std::vector<Pixel> drawn(FrameSurface.pixels, FrameSurface.pixels + 960 * 540);
  // With 3, the first three presented frames are offset and the fourth is back at (0, 0).
  StartScreenShake(3);
  std::vector<std::pair<int, int>> offsets;
  for (int f = 0; f < 4; ++f) {
    int dx = 0, dy = 0;
    ScreenShakeOffset(&dx, &dy);
    offsets.push_back({dx, dy});
    ASSERT_EQ(PresentFrame(), 0);
    const std::vector<uint16_t>& shown = kit.LastFrame();
    // Only every 7th row and 5th column is sampled. Each sampled pixel must be the drawn pixel at
    // (x - dx, y - dy), or 0 where that falls outside the 960×540 frame.
    for (int y = 0; y < 540; y += 7)
      for (int x = 0; x < 960; x += 5) {
        const int sx = x - dx, sy = y - dy;
        const bool inside = sx >= 0 && sx < 960 && sy >= 0 && sy < 540;
        ASSERT_EQ(shown[y * 960 + x], inside ? drawn[sy * 960 + sx] : 0) << "frame " << f << " at " << x << "," << y;
      }
  }
  for (int f = 0; f < 3; ++f) EXPECT_NE(offsets[f], std::make_pair(0, 0)) << "frame " << f;
  EXPECT_NE(offsets[0], offsets[1]) << "it shakes rather than shifts";
  EXPECT_EQ(offsets[3], std::make_pair(0, 0));
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), FrameSurface.pixels));
}

// The screenshot is a 24-bit BMP: a 54-byte header plus 960×3 bytes per row for 540 rows. Rows
// need no padding because 2880 is a multiple of 4.
TEST_F(FrameLoopTest, F8WritesTheScreenshotIntoThePlayerFilesFolder) {
  TempDir dir;
  SetPlayerDirectory(dir.path().string().c_str());
  ASSERT_EQ(PresentFrame(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.File("scr_shot.bmp")));
  kit.SetKey(KitKeyF8, true);
  ASSERT_EQ(PresentFrame(), 0);
  EXPECT_EQ(std::filesystem::file_size(dir.File("scr_shot.bmp")), 54u + 960u * 3 * 540);
}

// The text is formatted printf-style. The box has the caption "Message" and the OK kind, and the
// cursor is left hidden.
TEST_F(FrameLoopTest, SystemMessageFormatsIntoAnOkBox) {
  ShowSystemMessage("cannot read %s (%d)", "save_dhqr_1.dat", 7);
  ASSERT_EQ(kit.MessageBoxes().size(), 1u);
  EXPECT_EQ(kit.MessageBoxes()[0].text, "cannot read save_dhqr_1.dat (7)");
  EXPECT_EQ(kit.MessageBoxes()[0].caption, "Message");
  EXPECT_EQ(kit.MessageBoxes()[0].kind, KitMessageOk);
  EXPECT_FALSE(kit.CursorVisible());
}
