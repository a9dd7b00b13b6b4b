// A headless kit with the renderer up and the shell's per-run state reset.
#pragma once

#include "render/renderer.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "tests/support/headless.h"

class ShellTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(StartRenderer(), 0);
    ClearInput();
    ClearClickFlashes();
    Input = {};
    FrameCounter = 0;
    ResetAnimTicks();
    FramePeriodUs = kGameFramePeriodUs;
    PresentFlags = kPresentEndsFrame;
    ResetFrameLimiter();
  }
  // One frame of sampling, as the frame loop does it.
  void Sample() {
    KitProcessMessages();
    TickFrameClock();
    UpdateInput();
  }
};
