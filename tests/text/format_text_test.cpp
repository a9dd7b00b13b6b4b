#include "text/format_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(FormatText, WritesNumbersAndTextsInOrder) {
  char out[64];
  char* end = FormatText(out, sizeof out, "%s has %d gold, %d%s", "Hero", -12, 5, "!");
  EXPECT_STREQ(out, "Hero has -12 gold, 5!");
  EXPECT_EQ(end, out + std::strlen(out));
}

TEST(FormatText, OddSpecifiersAndPairs) {
  const struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"100%%", "100"},             // "%%" prints nothing
      {"a%xb%d", "ab7"},            // unknown specifier takes no value
      {"end%", "end"},              // "%" at the very end stops
      {"\x81%d", "\x81%d"},         // "%" as a second byte is copied with its pair
      {"\x82\xA0%d", "\x82\xA0" "7"},
      {"%d %d %s", "7  "},          // missing values write nothing
      {"tab\tcr\r", "tab\tcr\r"},
  };
  for (const auto& c : cases) {
    char out[32];
    FormatText(out, sizeof out, c.format, 7);
    EXPECT_STREQ(out, c.expected) << c.format;
  }
}

TEST(FormatText, NeverWritesPastTheDestination) {
  char out[8];
  std::memset(out, 'x', sizeof out);
  char* end = FormatText(out, 6, "%s", "abcdefghij");
  EXPECT_STREQ(out, "abcde");
  EXPECT_EQ(end, out + 5);
  EXPECT_EQ(out[6], 'x');
  // A two-byte character that does not fit whole is left out.
  FormatText(out, 4, "ab\x82\xA0", 0);
  EXPECT_STREQ(out, "ab");
  FormatText(out, 4, "%s", "a\x82\xA0");
  EXPECT_STREQ(out, "a\x82\xA0");
  FormatText(out, 3, "%d", -12345);
  EXPECT_STREQ(out, "-1");
  out[0] = 'q';
  EXPECT_EQ(FormatText(out, 0, "abc"), out);
  EXPECT_EQ(out[0], 'q');  // untouched
}
