// The archives the build made, read back through the game's own loaders: every
// text and font file is there, the tables hold every entry the game reads, and
// the fonts draw every character the texts use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "platform/program_folders.h"
#include "render/surface.h"
#include "resources/archive.h"
#include "tests/support/built_data.h"
#include "text/alpha_text.h"
#include "text/font.h"
#include "text/text_table.h"

namespace {

using BuiltArchives = BuiltDataTest;

// Every code of a Shift-JIS text other than line breaks and spaces.
std::set<int> CharacterCodes(const char* text, std::set<int> codes = {}) {
  while (*text != 0) {
    int code = 0;
    text += GlyphCodeAt(text, &code);
    if (code != '\n' && code != ' ' && code != 0x4081) codes.insert(code);
  }
  return codes;
}

TEST_F(BuiltArchives, HoldEveryTextAndFontFile) {
  struct Entry {
    const char* archive;
    const char* path;
  };
  const Entry entries[] = {
      {"DATA.LE7", "DATA\\sys.txt"},         {"DATA.LE7", "DATA\\ver.txt"},
      {"DATA.LE7", "DATA\\FONT_TAKE3.V12"},  {"DATA.LE7", "DATA\\FONT_TAKE4.V12"},
      {"DATA.LE7", "DATA\\pf_TAKE3.pff"},    {"DATA.LE7", "DATA\\pf_TAKE4.pff"},
      {"DATA.LE7", "DATA\\font_alf00.v12"},  {"DATA.LE7", "DATA\\font_alf07.v12"},
      {"DATA.LE7", "DATA\\font_num.v12"},    {"DATA.LE7", "DATA\\font_kana.v12"},
      {"DATA3.LE7", "DATA3\\eng.txt"},       {"DATA3.LE7", "DATA3\\jp.txt"},
      {"DATA3.LE7", "DATA3\\hero_data.txt"},
  };
  for (const auto& entry : entries) {
    ByteBuffer contents;
    EXPECT_EQ(LoadArchiveFile(entry.path, &contents, entry.archive, 1), 0) << entry.path;
    EXPECT_GT(contents.size, 0u) << entry.path;
  }
  ASSERT_EQ(OpenArchive("DATA2.LE7", 0), 0);  // the music archive exists, even before its tracks
}

TEST_F(BuiltArchives, TablesHoldEveryEntryTheGameReads) {
  EXPECT_EQ(CheckDataVersion(), 0);
  ASSERT_EQ(LoadTextTable(SysText, "DATA\\sys.txt", "DATA.LE7"), 0);
  ASSERT_GE(SysText.count, 8);
  for (int i : {0, 3, 5, 6, 7}) EXPECT_STRNE(SysText.entries[i], "") << "sys " << i;

  for (int language : {0, 1}) {
    LoadLanguage(language);
    ASSERT_GE(GameText.count, 407) << "language " << language;
    // Unused numbers hold placeholders; only the dungeon menu's idle row may be blank.
    for (int i = 0; i <= 406; ++i)
      if (i != 171) {
        EXPECT_STRNE(GameText.entries[i], "") << "language " << language << " entry " << i;
      }
  }
  ASSERT_GE(HeroProfileText.count, 242);
  for (int i = 0; i <= 241; ++i) EXPECT_STRNE(HeroProfileText.entries[i], "") << "hero " << i;
}

TEST_F(BuiltArchives, FontsDrawEveryCharacterTheTextsUse) {
  ASSERT_EQ(LoadFonts(), 0);
  std::set<int> codes;
  ASSERT_EQ(LoadTextTable(SysText, "DATA\\sys.txt", "DATA.LE7"), 0);
  for (int i = 0; i < SysText.count; ++i) codes = CharacterCodes(SysText.entries[i], codes);
  for (int language : {0, 1}) {
    LoadLanguage(language);
    for (int i = 0; i < GameText.count; ++i) codes = CharacterCodes(GameText.entries[i], codes);
  }
  for (int i = 0; i < HeroProfileText.count; ++i) codes = CharacterCodes(HeroProfileText.entries[i], codes);
  ASSERT_GT(codes.size(), 500u);  // both languages' characters, kanji included
  // And the ends of the font's range beyond what the texts use today: "~", half-width
  // "ｱ", "ぁ", "ァ", the first and last kanji of both JIS levels ("亜", "腕", "弌", "熙").
  for (int code : {0x7E, 0xB1, 0x9F82, 0x4083, 0x9F88, 0x7298, 0x9F98, 0xA4EA}) codes.insert(code);

  Pixel pixels[20 * 20];
  const Surface box{pixels, 0, 0, 20, 20, 40};
  for (int code : codes) {
    const char text[3] = {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8), 0};
    for (int f = 0; f < 2; ++f) {
      TextFont& font = TextFonts[f];
      EXPECT_GT(font.advance[code], 0) << "font " << f << " code " << std::hex << code;
      std::fill(std::begin(pixels), std::end(pixels), Pixel{0});
      DrawGlyph(font, box, box, 0, 0, text);
      EXPECT_TRUE(std::any_of(std::begin(pixels), std::end(pixels), [](Pixel p) { return p != 0; }))
          << "font " << f << " draws nothing for code " << std::hex << code;
    }
  }
}

// "・" advances half a full width; its dot sits in the middle of that
// advance and level with the middle of the kana beside it.
TEST_F(BuiltArchives, MiddleDotIsCentredInItsAdvance) {
  ASSERT_EQ(LoadFonts(), 0);
  Pixel pixels[20 * 20];
  const Surface box{pixels, 0, 0, 20, 20, 40};
  // The ink's doubled centre (x, y) of one glyph drawn at the box's corner.
  auto inkCentre = [&](TextFont& font, const char* glyph, int* x, int* y) {
    std::fill(std::begin(pixels), std::end(pixels), Pixel{0});
    DrawGlyph(font, box, box, 0, 0, glyph);
    int left = 20, right = -1, top = 20, bottom = -1;
    for (int row = 0; row < 20; ++row)
      for (int column = 0; column < 20; ++column)
        if (pixels[row * 20 + column] != 0) {
          left = std::min(left, column), right = std::max(right, column);
          top = std::min(top, row), bottom = std::max(bottom, row);
        }
    *x = left + right, *y = top + bottom;
  };
  for (int f = 0; f < 2; ++f) {
    TextFont& font = TextFonts[f];
    int dotX = 0, dotY = 0, kanaX = 0, kanaY = 0;
    inkCentre(font, "\x81\x45", &dotX, &dotY);
    inkCentre(font, "\x83\x41", &kanaX, &kanaY);  // "ア"
    const int advance = font.advance[0x4581];
    EXPECT_EQ(advance, 8);
    EXPECT_LE(std::abs(dotX - (advance - 1)), 1) << "font " << f;
    EXPECT_LE(std::abs(dotY - kanaY), 2) << "font " << f;
  }
}

// A text that sends the player to a button calls it by the word printed on
// it, so the English help and tutorial name "Dig" where the button says Dig.
TEST_F(BuiltArchives, EnglishTextsNameButtonsByTheirCaptions) {
  // The captions of the dungeon screen's buttons, and the words the texts use
  // for those without one (speed, up, the floor list, the mouse's own), and
  // the game controller's (its help page lists them).
  const std::set<std::string> onScreen = {"monster", "box",   "trap",        "down",       "dig",  "stairs",
                                          "dungeon", "help",  "options",     "exit",       "speed", "up",
                                          "left",    "right", "floor",       "left stick", "right stick",
                                          "d-pad",   "a",     "b",           "x",          "y",    "lb",
                                          "rb",      "start", "back"};
  LoadLanguage(0);
  ASSERT_GE(GameText.count, 407);
  // "$0Word$- button", "the Word button" or "the Word tool", and the help
  // page's "- $0Word$-:" list of the bottom buttons.
  const std::regex named(R"((?:\$0|[Tt]he )(\w+)(?:\$-)? (?:button|tool)|- \$0(\w+(?: \w+)?)\$-:)");
  int checked = 0;
  for (int i = 0; i < GameText.count; ++i) {
    const std::string text = GameText.entries[i];
    for (std::sregex_iterator m(text.begin(), text.end(), named), end; m != end; ++m) {
      std::string word = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
      std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
      if (word == "this") continue;
      EXPECT_TRUE(onScreen.count(word)) << "entry " << i << " names a \"" << word << "\" button";
      ++checked;
    }
  }
  EXPECT_GE(checked, 10);  // the help page's list and the tutorial's buttons were read
}

TEST_F(BuiltArchives, AlphabetsAndDigitsFitWhereTheScreensPutThem) {
  ASSERT_EQ(LoadFonts(), 0);
  EXPECT_LE(MeasureAlphaText("CANCEL", 4), 82);  // inside a 140-px dialog button, from x + 50
  for (int a = 0; a < kAlphabetCount; ++a)
    for (int cell = 0; cell < 68; ++cell) EXPECT_GT(AlphaWidth(a, cell), 0) << "alphabet " << a << " cell " << cell;
  EXPECT_GE(NumberFont.cellCount(), 12 * kNumberStyles);
}

}  // namespace
