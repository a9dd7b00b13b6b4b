/*
 * Checks the Shift-JIS helpers: which bytes stand alone or begin a pair, stepping through text one
 * character at a time, cutting text without splitting a pair, and converting to and from UTF-8.
 * Conversion is tested both into std::string and into fixed buffers, including rejected input and
 * overflow.
 */
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <string>

TEST(Sjis, SingleByteSetBoundaries) {
  const struct {
    int byte;
    bool single;
  } cases[] = {{0x09, true},  {0x0A, true},  {0x0D, true},  {0x0B, false}, {0x1F, false}, {0x20, true},
               {0x7E, true},  {0x7F, false}, {0x80, false}, {0xA0, false}, {0xA1, true},  {0xDF, true},
               {0xE0, false}, {0xFF, false}};
  // Tab, LF, CR, 0x20 to 0x7E and 0xA1 to 0xDF stand alone; other control bytes, 0x7F, 0x80, 0xA0
  // and 0xE0 upward do not.
  for (const auto& c : cases) EXPECT_EQ(SjisIsSingleByte(static_cast<unsigned char>(c.byte)), c.single) << c.byte;
  // Lead bytes run up to 0xFC: 0xFD is not one, and neither is 0xA0.
  EXPECT_TRUE(SjisIsLeadByte(0x81));
  EXPECT_TRUE(SjisIsLeadByte(0xFC));
  EXPECT_FALSE(SjisIsLeadByte(0xA0));
  EXPECT_FALSE(SjisIsLeadByte(0xFD));
}

TEST(Sjis, WalkNeverPassesTheTerminator) {
  // "A", a two-byte character, a half-width katakana, then a lone lead byte.
  const char text[] = "A\x88\xA0\xB1\x88";
  const char* p = text;
  int steps = 0;
  while (*p) {
    p = SjisNext(p);
    ++steps;
  }
  // Four steps over five bytes: 1 for "A", 2 for the pair, 1 for the half-width byte, and 1 for
  // the lone lead byte, which stops at the terminator instead of stepping past it.
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(p, text + 5);
  // At the terminator SjisNext returns the same pointer.
  EXPECT_EQ(SjisNext(p), p);
}

TEST(Sjis, FitLengthKeepsPairsWhole) {
  const char text[] = "ab\x82\xA0\x82\xA2";  // "ab" and two hiragana
  // A limit of 3 would end inside the first pair (bytes 2 and 3), so only the 2 ASCII bytes fit.
  EXPECT_EQ(SjisFitLength(text, 3), 2);
  EXPECT_EQ(SjisFitLength(text, 4), 4);
  EXPECT_EQ(SjisFitLength(text, 100), 6);
  EXPECT_EQ(SjisFitLength(text, 0), 0);
}

TEST(Sjis, ConvertsBothWays) {
  const std::string utf8 = "Dungeon \xE3\x81\x82\xEF\xBD\xB1 \xE2\x91\xA0";  // あ ｱ ① (a CP932 extension)
  std::string sjis;
  ASSERT_TRUE(Utf8ToSjis(utf8, sjis));
  EXPECT_EQ(sjis, "Dungeon \x82\xA0\xB1 \x87\x40");
  std::string back;
  ASSERT_TRUE(SjisToUtf8(sjis, back));
  EXPECT_EQ(back, utf8);
}

TEST(Sjis, RejectsWhatCannotConvert) {
  std::string out = "x";
  EXPECT_FALSE(Utf8ToSjis("\xF0\x9F\x98\x80", out));  // an emoji has no Shift-JIS code
  // A failed conversion empties the output, even though it held "x" before.
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(SjisToUtf8("\x82", out));  // cut pair
  EXPECT_FALSE(Utf8ToSjis("\xC3", out));  // cut UTF-8 sequence
}

TEST(Sjis, FixedBufferReportsOverflow) {
  char buffer[4];
  // Returns the 2 bytes written; with the terminator they take 3 of the 4.
  EXPECT_EQ(Utf8ToSjis("\xE3\x81\x82", buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "\x82\xA0");
  // Three UTF-8 bytes plus the terminator fill all 4 bytes exactly.
  EXPECT_EQ(SjisToUtf8("\x82\xA0", buffer, sizeof buffer), 3);
  // Two characters need 6 bytes plus a terminator, more than 4, so the call returns -1 and leaves
  // an empty string.
  EXPECT_EQ(SjisToUtf8("\x82\xA0\x82\xA0", buffer, sizeof buffer), -1);
  EXPECT_STREQ(buffer, "");
}
