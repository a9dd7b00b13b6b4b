#include <gtest/gtest.h>

#include <string>

#include "platform/text_entry_line.h"

TEST(TextEntryLine, TypedTextBecomesShiftJis) {
  TextEntryLine line(24);
  EXPECT_EQ(line.Insert("Ab1 "), 0);
  EXPECT_EQ(line.Insert("あ"), 0);
  EXPECT_EQ(line.Insert("ｱ"), 0);  // half-width kana: one byte
  EXPECT_EQ(line.ShiftJis(), std::string("Ab1 \x82\xa0\xb1"));
}

TEST(TextEntryLine, RefusesWhatHasNoShiftJisFormOrDoesNotFit) {
  TextEntryLine line(5);
  EXPECT_EQ(line.Insert("a😀b\x01"), 2);  // an emoji and a control character
  EXPECT_EQ(line.ShiftJis(), "ab");
  EXPECT_EQ(line.Insert("迷x"), 0);
  EXPECT_EQ(line.ShiftJis(), std::string("ab\x96\xc0x"));
  EXPECT_EQ(line.Insert("y"), 1);  // full
  // A pair never splits: with one byte left a double-byte character is refused.
  line.Backspace();
  line.Backspace();
  EXPECT_EQ(line.ShiftJis(), "ab");
  EXPECT_EQ(line.Insert("zzあ"), 1);
  EXPECT_EQ(line.ShiftJis(), "abzz");
  line.Backspace();
  line.Backspace();
  line.Backspace();
  line.Backspace();
  EXPECT_EQ(line.ShiftJis(), "");
}

TEST(TextEntryLine, BrokenUtf8IsRefusedNotCopied) {
  TextEntryLine line(24);
  EXPECT_GT(line.Insert("\xe3\x81"), 0);  // a cut-off character
  EXPECT_EQ(line.Insert("\xff" "ok"), 1);
  EXPECT_EQ(line.ShiftJis(), "ok");
}

TEST(TextEntryLine, EditsAtTheCaret) {
  TextEntryLine line(24);
  line.Insert("ac");
  line.MoveCaret(-1);
  line.Insert("bあ");  // typed between: the caret follows the new characters
  EXPECT_EQ(line.ShiftJis(), std::string("ab\x82\xa0" "c"));
  EXPECT_EQ(line.CaretByte(), 4u);
  line.Backspace();  // the pair goes whole
  EXPECT_EQ(line.ShiftJis(), "abc");
  line.CaretHome();
  line.Backspace();  // nothing before the caret
  line.Delete();
  EXPECT_EQ(line.ShiftJis(), "bc");
  line.MoveCaret(-5);
  EXPECT_EQ(line.CaretByte(), 0u);
  line.MoveCaret(99);
  EXPECT_EQ(line.CaretByte(), 2u);
  line.Delete();  // nothing after it
  line.CaretHome();
  line.CaretEnd();
  line.Insert("d");
  EXPECT_EQ(line.ShiftJis(), "bcd");
}

TEST(TextComposition, CursorAndClauseAsShiftJisOffsets) {
  struct Case {
    const char* text;
    int cursor, length;
    std::string shown;
    size_t cursorByte, clauseStart, clauseEnd;
  } cases[] = {
      {"めいきゅう", 5, 0, "\x82\xdf\x82\xa2\x82\xab\x82\xe3\x82\xa4", 10, 10, 10},
      {"迷宮けいえい", 0, 2, "\x96\xc0\x8b\x7b\x82\xaf\x82\xa2\x82\xa6\x82\xa2", 0, 0, 4},
      {"ab迷c", 2, 1, "ab\x96\xc0" "c", 2, 2, 4},
      {"a😀b", 2, 0, "a?b", 2, 2, 2},  // no Shift-JIS form: shown as "?"
      {"ab", 7, 3, "ab", 2, 2, 2},      // positions past the end are cut to it
      {"ab", -3, 1, "ab", 0, 0, 0},
  };
  for (const Case& c : cases) {
    TextComposition composition;
    composition.Set(c.text, c.cursor, c.length);
    EXPECT_TRUE(composition.Active()) << c.text;
    EXPECT_EQ(composition.ShiftJis(), c.shown) << c.text;
    EXPECT_EQ(composition.CursorByte(), c.cursorByte) << c.text;
    EXPECT_EQ(composition.ClauseStartByte(), c.clauseStart) << c.text;
    EXPECT_EQ(composition.ClauseEndByte(), c.clauseEnd) << c.text;
    composition.Clear();
    EXPECT_FALSE(composition.Active());
  }
}
