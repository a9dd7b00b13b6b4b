// Screen tests: the headless kit with the renderer up, the shell's per-run
// state reset, the built fonts and interface sheets loaded, and helpers for
// scripted input, probes and golden pictures.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit_keys.h"
#include "render/image_load.h"
#include "render/renderer.h"
#include "resources/options.h"
#include "resources/resource_loading.h"
#include "resources/sound.h"
#include "shell/frame_clock.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "tests/support/built_data.h"
#include "tests/support/golden.h"
#include "tests/support/screen_kit.h"
#include "text/font.h"
#include "text/text_table.h"

class UiTest : public BuiltDataTest {
 protected:
  void SetUp() override {
    BuiltDataTest::SetUp();
    static bool loaded = false;
    if (!loaded) {
      ASSERT_EQ(LoadFonts(), 0);
      ASSERT_EQ(LoadV12("DATA\\sys.v12", SystemSheet), 0);
      ASSERT_EQ(LoadV12("DATA\\curs.v12", CursorSheet), 0);
      ASSERT_EQ(LoadV12("DATA\\mes_box.v12", MessageBoxSheet), 0);
      ASSERT_EQ(LoadV12("DATA\\effect.v12", EffectSheet), 0);
      loaded = true;
    }
    UseKit(kit);
  }
  // Starts over on a new kit: a fresh clock, input and frame count (for
  // tests that run a piece many times). Sounds must be loaded again.
  HeadlessKit& FreshKit() {
    UnloadAllSounds();
    auto next = std::make_unique<HeadlessKit>();
    UseKit(*next);
    fresh_ = std::move(next);
    return *fresh_;
  }
  void UseKit(HeadlessKit& k) {
    current = &k;
    KitUseBackend(&k);
    ASSERT_EQ(StartRenderer(), 0);
    Options = kDefaultOptions;
    ClearInput();
    ClearClickFlashes();
    Input = {};
    FrameCounter = 0;
    AnimTicks = 0;
    ResetAnimTicks();
    FramePeriodUs = kGameFramePeriodUs;
    PresentFlags = kPresentEndsFrame;
    ResetFrameLimiter();
    // The cursor stays out of the pictures unless a test asks for it.
    ScreenFlags = kScreenCursorHidden;
    CursorShape = 1;
    SetMouse(900, 20);
  }
  void TearDown() override {
    UnloadAllSounds();
    KitUseBackend(&kit);
    BuiltDataTest::TearDown();
  }
  HeadlessKit& Kit() { return *current; }
  const HeadlessKit& Kit() const { return *current; }

  void LoadSounds() { ASSERT_EQ(LoadAllSounds(), 0); }
  // Slots played so far, in order.
  std::vector<int> SoundsPlayed() const {
    std::vector<int> slots;
    for (const auto& e : Kit().SoundLog())
      if (e.what == "play")
        for (int s = 0; s < kSoundSlotCount; ++s)
          if (SoundSlotHandle(s) == e.handle) slots.push_back(s);
    return slots;
  }

  void SetMouse(int x, int y) {
    Kit().SetMouse(x, y);
    Input.mouseX = x, Input.mouseY = y;
  }
  // Input held from a presented frame on (see screen_kit.h for clicks and taps).
  void KeyAt(int frame, int key, bool down = true) {
    Kit().AtFrame(frame, [key, down](HeadlessKit& k) { k.SetKey(key, down); });
  }
  void ButtonsAt(int frame, int bits) {
    Kit().AtFrame(frame, [bits](HeadlessKit& k) { k.SetMouseButtons(bits); });
  }
  void At(int frame, std::function<void(HeadlessKit&)> change) { Kit().AtFrame(frame, std::move(change)); }

  Pixel Shown(int x, int y) const { return Kit().LastFrame()[static_cast<size_t>(y) * kScreenWidth + x]; }
  static Pixel PixelOf(const Surface& s, int x, int y) { return s.pixels[static_cast<size_t>(y) * s.width + x]; }

  // A still picture to put behind dialogs: a colour ramp.
  static void PaintBackground(const Surface& s) {
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        s.pixels[static_cast<size_t>(y) * s.width + x] =
            static_cast<Pixel>(((x / 32) & 31) << 10 | ((y / 18) & 31) << 5 | (((x + y) / 48) & 31));
  }

  ::testing::AssertionResult ShownMatches(const Rect& area, const std::string& name) const {
    return MatchesGolden(Kit().LastFrame().data(), kScreenWidth, area,
                         std::string(DH_SOURCE_DIR) + "/tests/ui/golden/" + name + ".png",
                         std::string(DH_BIN_DIR) + "/../golden-out");
  }

 private:
  HeadlessKit* current = &kit;
  std::unique_ptr<HeadlessKit> fresh_;
};
