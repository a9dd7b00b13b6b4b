/*
 * Checks the painter that InstallTextEntryFont puts in the kit for text entry. While the game font
 * sheets are released, it uses the kit's own text metrics. Once LoadFonts runs, it measures and
 * draws with font 1, whatever palette the font was left in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/kit.h"
#include "shell/text_entry_font.h"
#include "tests/support/built_data.h"
#include "text/font.h"
#include "text/text_layout.h"

namespace {
class TextEntryFontTest : public BuiltDataTest {
 protected:
  void TearDown() override {
    KitSetTextPainter(nullptr);
    BuiltDataTest::TearDown();
  }
};

TEST_F(TextEntryFontTest, TheSmallFontUntilTheGameFontIsLoadedThenTheGameFont) {
  InstallTextEntryFont();
  // Releasing every sheet makes the game fonts look unloaded to the painter.
  for (TextFont& font : TextFonts) font.sheet.Release();
  const KitTextPainter& painter = KitTextPainterInUse();
  EXPECT_EQ(painter.lineHeight(), KitTextLineHeight());
  EXPECT_EQ(painter.width("AB", 2), KitTextWidth("AB", 2, 0));

  ASSERT_EQ(LoadFonts(), 0);
  TextFont& font = TextFonts[1];
  EXPECT_EQ(painter.lineHeight(), font.lineHeight);
  EXPECT_EQ(painter.width("$1", 2), font.advance['$'] + font.advance['1']) << "typed markup is text";

  // Japanese in the game's font and its own colour, whatever colour markup
  // left the font in; that colour comes back afterwards.
  const char* name = "\x96\xc0\x8b\x7b";  // two kanji
  std::vector<uint16_t> reference(960 * 540), drawn(960 * 540);
  const Surface target{reference.data(), 0, 0, 960, 540, 960 * 2};
  DrawText(font, target, target, 10, 10, name, kAlignLeft, 0, 0);
  ASSERT_TRUE(std::any_of(reference.begin(), reference.end(), [](uint16_t p) { return p != 0; }));
  SetFontPalette(font, FontTint(font, 1));
  const std::vector<Pixel> tinted(font.sheet.palettes555.begin(), font.sheet.palettes555.begin() + 256);
  // Drawn in white with font 1 tinted beforehand, the result must still equal the reference drawn
  // before tinting. Afterwards the tinted palette must be back in place.
  painter.draw(drawn.data(), 960, 540, 10, 10, name, 4, 0x7FFF);
  EXPECT_EQ(drawn, reference);
  EXPECT_TRUE(std::equal(tinted.begin(), tinted.end(), font.sheet.palettes555.begin()));
  // Restores the default palettes so later tests see the font untinted.
  SetFontPalette(font, font.defaultPalettes);
}
}  // namespace
