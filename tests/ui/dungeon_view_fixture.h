// The dungeon screen drawn with the built archives: the renderer started, the
// fonts and the sheets the screen uses loaded once, English names, and the
// animation clock pinned so that pictures do not depend on when a test runs.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "render/area.h"
#include "render/image_load.h"
#include "render/renderer.h"
#include "resources/options.h"
#include "resources/resource_loading.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "tests/support/built_data.h"
#include "tests/support/dungeon_scene.h"
#include "text/font.h"

class DungeonViewTest : public BuiltDataTest {
 protected:
  static constexpr Pixel kBackground = 0x0C63;

  void SetUp() override {
    BuiltDataTest::SetUp();
    ASSERT_EQ(StartRenderer(), 0);
    Options.optionFlags &= ~(7u << 14);  // English names and captions
    static bool loaded = false;
    if (!loaded) {
      ASSERT_EQ(LoadFonts(), 0);
      ASSERT_EQ(LoadV12("DATA\\effect.v12", EffectSheet), 0);
      ASSERT_EQ(LoadTitleImages(), 0);
      ASSERT_EQ(LoadGameImages(), 0);
      loaded = true;
    }
    // Frames end as in the game (whatever test ran before), so that screens
    // run here present their frames to the kit.
    PresentFlags = kPresentEndsFrame;
    FramePeriodUs = kGameFramePeriodUs;
    PinClock(15);
    InputHeld = 0;
    Input = {};
  }
  void TearDown() override {
    SetBattleMode(false);
    BuiltDataTest::TearDown();
  }

  // The frame clock as it is on frame `frame`, with AnimTicks = frame.
  static void PinClock(uint32_t frame) {
    FrameCounter = frame - 1;
    TickFrameClock();
    AnimTicks = frame;
  }

  // An empty game: floor 0 flat (no lift), shown at scroll (16, 16), the frame
  // cleared to a plain colour.
  static void FlatFloor() {
    std::memset(&State(), 0, sizeof(GameState));
    std::memset(&::Run(), 0, sizeof(RunState));  // gtest has a Run() of its own
    SetBattleMode(false);
    BuildGroupTrees();
    dungeon_scene::ShowFirstFloor();
    std::memset(Terrain().samples, 0, sizeof(int16_t) * kHeightmapSamples);
    ClearFrame();
  }
  static void ClearFrame() { FillRect(FrameSurface, 0, 0, kScreenWidth, kScreenHeight, kBackground); }

  static Pixel At(int x, int y) { return FrameSurface.pixels[y * kScreenWidth + x]; }
  static std::vector<Pixel> Capture(const Rect& r) {
    std::vector<Pixel> out;
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) out.push_back(At(x, y));
    return out;
  }
  // The bounding box of the pixels that differ between two full captures.
  static Rect Difference(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    int left = kScreenWidth, top = kScreenHeight, right = -1, bottom = -1;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
      if (a[i] == b[i]) continue;
      const int x = i % kScreenWidth, y = i / kScreenWidth;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
    if (right < 0) return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
  }
  static std::vector<Pixel> Whole() { return Capture({0, 0, kScreenWidth, kScreenHeight}); }
};
