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
