/*
 * Checks how the effect list, counter flashes and message ticker are drawn onto a screen filled
 * with one plain colour, and reads the result back as the bounding box of pixels that changed.
 * Before each test the fixture clears the effect list, shows floor 2, zeroes the map scroll and
 * blanks every counter flash. After each test it empties the list again, so entries from one test
 * do not carry into the next. Add appends an entry at map (200, 150) on a chosen floor, with its
 * draw mode packed into effectFlags. The tests then call DrawEffects, DrawCounterFlashes or
 * TickerDraw and compare pixels or timers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "dungeon/game_state.h"
#include "render/colour.h"
#include "render/colour_tables.h"
#include "sim/effects.h"
#include "tests/ui/ui_fixture.h"
#include "ui/effects_draw.h"
#include "ui/ticker_draw.h"

namespace {

class EffectsDrawTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    std::fill_n(FrameSurface.pixels, kScreenWidth * kScreenHeight, Pixel{0x0842});
    State().EffectCount = 0;
    State().ShownFloor = 2;
    MapScrollX = MapScrollY = 0;
    std::memset(::Run().CounterFlash, 0, sizeof ::Run().CounterFlash);
  }
  void TearDown() override {
    State().EffectCount = 0;
    UiTest::TearDown();
  }
  // The entry is taken at EffectCount and the count is raised by one, so entries added in a row
  // stand side by side. Lifetime 5 keeps the entry in use; setting it to 0 afterwards makes it a
  // free entry.
  EffectEntry& Add(int floor, int drawMode) {
    EffectEntry& e = State().EffectList[State().EffectCount++];
    e = EffectEntry{};
    e.cell = 0;
    e.x = 200, e.y = 150;
    e.floor = static_cast<int16_t>(floor);
    e.lifetime = 5;
    e.effectFlags = static_cast<uint8_t>(drawMode << kEffectDrawModeShift);
    return e;
  }
  // x0, y0, x1, y1 of the pixels no longer the fill colour; x1 = -1 for none.
  std::vector<int> Drawn() const {
    // The box starts inverted, with the minimum at the screen size and the maximum at -1, so the
    // first changed pixel sets all four values. A screen with no changes keeps x1 at -1, which the
    // tests use as "nothing drawn".
    std::vector<int> box{kScreenWidth, kScreenHeight, -1, -1};
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (FrameSurface.pixels[y * kScreenWidth + x] != 0x0842) {
          box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
          box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
        }
    return box;
  }
};

TEST_F(EffectsDrawTest, EffectsOfTheShownFloorAreDrawnAtTheScrolledMapPosition) {
  Add(2, 1);
  DrawEffects(FrameSurface);
  const std::vector<int> box = Drawn();
  ASSERT_NE(box[2], -1);
  // The 128 x 128 cell's corner sits at the map view's origin + (200, 150).
  EXPECT_GE(box[0], 188 + 200);
  EXPECT_LT(box[2], 188 + 200 + 128);
  EXPECT_GE(box[1], 66 + 150);

  std::fill_n(FrameSurface.pixels, kScreenWidth * kScreenHeight, Pixel{0x0842});
  // Scrolling the map 16 px moves the drawing 16 px the other way on screen; the same box is
  // expected, only shifted.
  MapScrollX = 16;
  DrawEffects(FrameSurface);
  EXPECT_EQ(Drawn()[0], box[0] - 16);
}

TEST_F(EffectsDrawTest, OtherFloorsFreeEntriesAndBlankModesDrawNothing) {
  // Floor 3 is not the shown floor, mode 6 draws nothing and lifetime 0 marks a free entry, so
  // none of the three may change a pixel. The floor -1 entry added next must draw even though the
  // shown floor is 2.
  Add(3, 1);
  Add(2, 6);
  Add(2, 1).lifetime = 0;
  DrawEffects(FrameSurface);
  EXPECT_EQ(Drawn()[2], -1);
  Add(-1, 0);  // every floor
  DrawEffects(FrameSurface);
  EXPECT_NE(Drawn()[2], -1);
}

TEST_F(EffectsDrawTest, CounterFlashesFadeAndCountDown) {
  ::Run().CounterFlash[1] = {30, 0, 0x7C00};
  ::Run().CounterFlash[2] = {3, 0, 0x7C00};
  // Flash 1 at timer 30 and flash 2 at timer 3 blend red at different strengths at their counters.
  // Column 218, just left of flash 1, and flash 0, left at timer 0, stay untouched. The draw also
  // counts each running timer down by one.
  DrawCounterFlashes(FrameSurface);
  EXPECT_EQ(FrameSurface.pixels[16 * kScreenWidth + 219], BlendColour(0x0842, 248, 0, 0, 76));  // 0.7 at most
  EXPECT_EQ(FrameSurface.pixels[16 * kScreenWidth + 342], BlendColour(0x0842, 248, 0, 0, 231));  // 3 / 30
  EXPECT_EQ(FrameSurface.pixels[16 * kScreenWidth + 218], 0x0842);
  EXPECT_EQ(FrameSurface.pixels[8 * kScreenWidth + 94], 0x0842);  // no Renown flash
  EXPECT_EQ(::Run().CounterFlash[1].timer, 29);
  EXPECT_EQ(::Run().CounterFlash[2].timer, 2);
}

TEST_F(EffectsDrawTest, TickerBoxesSlideInFromTheLeft) {
  MessageTicker ticker{};
  std::strcpy(ticker.lines[1], "Hello");
  ticker.entries[1] = {40, 40, 80, 0};
  ticker.next = 2;
  // Entry 1 has a timer of 40. A draw of one tick leaves it at 39, and a further 12 ticks slide
  // the box fully in. Setting the timer to 0 empties the ticker, so next goes back to 0.
  TickerDraw(ticker, FrameSurface, FrameSurface, 1);
  EXPECT_EQ(ticker.entries[1].timer, 39);
  EXPECT_EQ(Drawn()[2], -1);  // one tick in: the box is still 184 px off the screen
  TickerDraw(ticker, FrameSurface, FrameSurface, 12);
  // 13 ticks in: the box stands at x 0 on row 58 + 28.
  EXPECT_EQ(FrameSurface.pixels[(58 + 28) * kScreenWidth + 2], DarkenTable(1)[0x0842]);
  EXPECT_EQ(FrameSurface.pixels[(58 + 28) * kScreenWidth + 80], 0x0842);
  EXPECT_EQ(ticker.next, 2);
  ticker.entries[1].timer = 0;
  TickerDraw(ticker, FrameSurface, FrameSurface, 1);
  EXPECT_EQ(ticker.next, 0);  // nothing showing: start from the top again
}

}  // namespace
