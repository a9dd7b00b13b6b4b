#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "platform/kit.h"
#include "platform/sdl/sdl_kit.h"
#include "render/area.h"
#include "render/renderer.h"
#include "shell/frame_loop.h"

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
  EXPECT_EQ(KitProcessMessages(), -1);  // stays closed
  KitEnd();
  KitUseBackend(nullptr);
}

// The pointer counts as outside once it left the window, and a change of
// window size asks the system again instead of keeping the last motion's
// place (the display-less driver has no pointer over the window).
TEST(SdlKit, APointerThatLeftTheWindowIsOutsideEveryHotSpot) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlKit kit;
  KitUseBackend(&kit);
  KitSetWindowMode(1);
  ASSERT_EQ(KitInit(), 0);
  const auto position = [] {
    int x = 0, y = 0;
    KitGetMousePosition(&x, &y);
    return std::make_pair(x, y);
  };
  const auto outside = std::make_pair(kKitPointerOutside, kKitPointerOutside);
  EXPECT_EQ(position(), outside) << "not over the window at start";
  kit.PointerMoved(100, 200);
  EXPECT_EQ(position(), std::make_pair(100, 200));
  kit.PointerChanged(SdlKit::PointerNews::kLeft);
  EXPECT_EQ(position(), outside);
  kit.PointerMoved(100, 200);
  kit.PointerChanged(SdlKit::PointerNews::kWindowChanged);
  EXPECT_EQ(position(), outside);
  KitEnd();
  KitUseBackend(nullptr);
}
