#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/kit.h"
#include "platform/sdl/sdl_kit.h"
#include "render/area.h"
#include "render/renderer.h"
#include "shell/frame_loop.h"

TEST(SdlKitPlacement, WholeNumberScaleWhenItFitsElseAspectKept) {
  struct Case {
    int outW, outH;
    SdlKit::Placement want;
  } cases[] = {
      {960, 540, {0, 0, 960, 540}},
      {1920, 1080, {0, 0, 1920, 1080}},
      {1366, 768, {203, 114, 960, 540}},   // 1x with bars rather than a blurry 1.42x
      {2000, 1200, {40, 60, 1920, 1080}},  // 2x, bars all round
      {640, 480, {0, 60, 640, 360}},       // smaller than the frame: fit the width
      {800, 300, {133, 0, 533, 300}},      // fit the height
  };
  for (const Case& c : cases) {
    const SdlKit::Placement p = SdlKit::PlaceFrame(c.outW, c.outH);
    EXPECT_EQ(p.x, c.want.x) << c.outW << "x" << c.outH;
    EXPECT_EQ(p.y, c.want.y) << c.outW << "x" << c.outH;
    EXPECT_EQ(p.width, c.want.width) << c.outW << "x" << c.outH;
    EXPECT_EQ(p.height, c.want.height) << c.outW << "x" << c.outH;
  }
}

// The real backend on SDL's display-less "dummy" video driver: the start-up
// question, the window, frames through the frame loop, and a close. Its
// software renderer takes the path that scales the picture itself. (The
// "offscreen" driver's renderers leave allocations behind in libraries SDL
// unloads, which the leak checker reports.)
TEST(SdlKit, StartsPresentsAndCloses) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("DREADHALLOW_MESSAGE_ANSWER", "0", 1);
  SdlKit kit;
  KitUseBackend(&kit);
  EXPECT_EQ(KitMessageBox("Full Screen?\n(NO = Window Mode)", "Dreadhallow QR - Window Setting -",
                          KitMessageYesNo),
            0);
  setenv("DREADHALLOW_MESSAGE_ANSWER", "1", 1);
  EXPECT_EQ(KitMessageBox("Full Screen?", "question", KitMessageYesNo), 1);
  unsetenv("DREADHALLOW_MESSAGE_ANSWER");

  KitSetWindowMode(1);
  ASSERT_EQ(KitInit(), 0);
  EXPECT_FALSE(kit.FullScreen());
  EXPECT_FALSE(kit.Accelerated());
  KitSetWindowTitle("迷宮経営SLG -Dreadhallow QR-");
  ASSERT_EQ(StartRenderer(), 0);
  FramePeriodUs = kGameFramePeriodUs;
  PresentFlags = kPresentEndsFrame;

  const int64_t before = KitGetTimeUs();
  int frames = 0;
  const int result = RunFrameLoop(
      "test", [&](int frame) {
        FillRect(FrameSurface, 0, 0, 960, 540, static_cast<Pixel>(frame * 997 & 0x7FFF));
        if (++frames == 5) kit.RequestClose();
        return 0;
      },
      30);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(frames, 5);
  EXPECT_GT(KitGetTimeUs(), before);  // monotonic and moving
  int x = -1, y = -1;
  KitGetMousePosition(&x, &y);
  EXPECT_EQ(KitProcessMessages(), -1);  // stays closed
  KitEnd();
  KitUseBackend(nullptr);
}
