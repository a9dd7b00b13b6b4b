#include "platform/text_entry_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/kit.h"

namespace {
// A painter whose letters are solid blocks 4 pixels wide a byte and 10 high:
// where text lands is plain to see.
int BlockHeight() { return 10; }
int BlockWidth(const char*, int bytes) { return 4 * bytes; }
void BlockDraw(uint16_t* pixels, int width, int height, int x, int y, const char*, int bytes, uint32_t) {
  for (int row = y; row < std::min(y + 10, height); ++row)
    for (int col = x; col < std::min(x + 4 * bytes, width); ++col) pixels[row * width + col] = 0x1234;
}
constexpr KitTextPainter kBlocks{BlockHeight, BlockWidth, BlockDraw};

class TextEntryViewTest : public ::testing::Test {
 protected:
  void SetUp() override { KitSetTextPainter(&kBlocks); }
  void TearDown() override { KitSetTextPainter(nullptr); }
  uint16_t At(int x, int y) const { return pixels[y * 960 + x]; }
  std::vector<uint16_t> pixels = std::vector<uint16_t>(960 * 540);
};

TEST_F(TextEntryViewTest, TheCompositionSitsAtTheCaretUnderlinedWithItsClauseHeavier) {
  TextEntryLine line(24);
  line.Insert("abcd");
  line.MoveCaret(-2);
  TextComposition composition;
  composition.Set("xyz", 2, 1);  // cursor and clause on "z"
  const TextEntryCaret caret = DrawTextEntry(pixels.data(), 960, 540, 100, 50, 24, line, composition, true);
  // "ab" + "xyz" + "cd": the composition starts 8 pixels in, its cursor 8 further.
  EXPECT_EQ(caret.x, 100 + 8 + 8);
  EXPECT_EQ(caret.y, 50);
  EXPECT_EQ(caret.height, 10);
  EXPECT_EQ(At(100 + 27, 55), 0x1234) << "seven bytes of text";
  const uint16_t underline = At(108, 60);
  EXPECT_NE(underline, 0x1234);
  EXPECT_EQ(At(119, 60), underline);
  EXPECT_NE(At(120, 60), underline) << "ends with the composition";
  EXPECT_NE(At(110, 59), underline) << "thin under x and y";
  EXPECT_EQ(At(117, 59), underline) << "heavier under the clause";

  // Without a composition the caret stands in the line.
  pixels.assign(pixels.size(), 0);
  composition.Clear();
  EXPECT_EQ(DrawTextEntry(pixels.data(), 960, 540, 100, 50, 24, line, composition, false).x, 108);
  EXPECT_NE(At(110, 60), underline);
}

TEST_F(TextEntryViewTest, TheBoxGrowsForALongCompositionAndClipsAtTheEdge) {
  TextEntryLine line(4);
  TextComposition composition;
  composition.Set("abcdefgh", 8, 0);
  DrawTextEntry(pixels.data(), 960, 540, 100, 50, 4, line, composition, true);
  const uint16_t frame = At(96, 50);
  EXPECT_NE(frame, 0);
  EXPECT_EQ(At(100 + 32 + 3, 50), frame) << "the right edge after 8 bytes, not 4";
  // Near the picture's corner nothing is written outside it (the sanitiser
  // would object) and the caret is still reported.
  EXPECT_EQ(DrawTextEntry(pixels.data(), 960, 540, 950, 535, 4, line, composition, true).x, 950 + 32);
}
}  // namespace
