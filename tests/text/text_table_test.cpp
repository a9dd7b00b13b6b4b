/*
 * Tests ParseTextTable, which splits a byte buffer into entries at CR, skips lines that start with
 * ';', turns the two bytes "\n" into a line feed and leaves the second byte of a two-byte pair
 * alone, and GetText, which answers " " for any index the table lacks. Parse reads every entry
 * back through GetText, so each case compares the whole table at once.
 */
#include "text/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ParseTextTable must return 0; entries 0 to count-1 are then copied out, so a missing or extra
// entry fails the comparison.
std::vector<std::string> Parse(const std::string& file) {
  TextTable table;
  EXPECT_EQ(ParseTextTable(table, file.data(), file.size()), 0);
  std::vector<std::string> entries;
  for (int i = 0; i < table.count; ++i) entries.emplace_back(GetText(table, i));
  return entries;
}

using Entries = std::vector<std::string>;

}  // namespace

TEST(TextTable, ParsesLinesCommentsAndEscapes) {
  const struct {
    const char* name;
    std::string file;
    Entries entries;
  } cases[] = {
      {"comment between", "A\r\n;note\r\nB", {"A", "B"}},
      {"final break adds an empty entry", "A\r\n\r\nB\r\n", {"A", "", "B", ""}},
      {"leading and stacked comments", ";one\r\n;two\r\nA\r\n;three\r\n;four", {"A", ""}},
      {"semicolon later in a line is text", "A;B", {"A;B"}},
      {"escape becomes a line feed", "one\\ntwo\\x", {"one\ntwo\\x"}},
      {"second byte 0x5C is not an escape", "\x95\x5Cn", {"\x95\x5Cn"}},
      {"second byte ';' after a break is not a comment", "A\r\n\x81;B", {"A", "\x81;B"}},
      {"comment holding a pair with second byte CR", ";\x88\rX\r\nA", {"A"}},
      {"byte after CR is skipped whatever it is", "A\rxB\r", {"A", "B", ""}},
      {"LF-only file is one entry", "A\nB\n", {"A\nB\n"}},
      {"empty file is one empty entry", "", {""}},
      {"file of comments only", ";x\r\n", {""}},
      {"pair cut by the end of the file", "A\x88", {"A\x88"}},
      {"CR as the last byte", "A\r", {"A", ""}},
      {"text ends at an embedded 0", std::string("A\r\nB\0C\r\nD", 9), {"A", "B"}},
  };
  // The case name goes into the failure message; the embedded-0 case builds its string with an
  // explicit length of 9 so the parser is given the bytes after the 0 and must stop there itself.
  for (const auto& c : cases) EXPECT_EQ(Parse(c.file), c.entries) << c.name;
}

// A table never parsed already answers " " for index 0; after parsing two entries, index 2 (one
// past the end) and -1 fall back the same way.
TEST(TextTable, GetTextFallsBackToOneSpace) {
  TextTable table;
  EXPECT_STREQ(GetText(table, 0), " ");
  const std::string file = "A\r\nB";
  ASSERT_EQ(ParseTextTable(table, file.data(), file.size()), 0);
  EXPECT_STREQ(GetText(table, 1), "B");
  EXPECT_STREQ(GetText(table, 2), " ");
  EXPECT_STREQ(GetText(table, -1), " ");
}

// The first parse fills index 1 with "B"; after the second parse it reads " ", so no entry of an
// earlier parse survives a shorter one.
TEST(TextTable, ReparseReplacesTheWholeTable) {
  TextTable table;
  const std::string first = "A\r\nB\r\nC", second = "Z";
  ASSERT_EQ(ParseTextTable(table, first.data(), first.size()), 0);
  ASSERT_EQ(ParseTextTable(table, second.data(), second.size()), 0);
  EXPECT_EQ(table.count, 1);
  EXPECT_STREQ(GetText(table, 1), " ");
}
