// Reading the server's replies and what the ranking screen makes of them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "online/ranking_check.h"
#include "online/ranking_name.h"
#include "online/ranking_pages.h"
#include "online/reply_parse.h"
#include "online/web_ranking_request.h"
#include "tests/support/headless.h"
#include "text/text_table.h"

namespace {
struct DayCase {
  const char* reply;
  // -7 is preset in both fields before each parse, so any field the parser does not write still
  // reads -7.
  int result, day, time;  // expected; -7 = left unchanged
};

TEST(DayReply, MarkersAndNumbers) {
  const DayCase cases[] = {
      {"#DAY=12#TIME=5", 0, 12, 5},
      {"HTTP/1.0 200 OK\r\nX: #DAY=\r\n\r\n", -1, -7, -7},  // a day marker with no time after it
      {"#TIME=5 #DAY=12", -1, 12, -7},                      // time only before the day
      {"#TIME=1 #DAY=3 #TIME=4", 0, 3, 4},
      {"#DAY=-40 #TIME= +9", 0, -40, 9},
      {"#DAY=x #TIME=99999999999", 0, -7, -7},  // unreadable numbers leave the fields alone
      {"nothing here", -1, -7, -7},
  };
  for (const DayCase& c : cases) {
    int32_t day = -7, time = -7;
    EXPECT_EQ(ParseDayReply(c.reply, std::strlen(c.reply), &day, &time), c.result) << c.reply;
    EXPECT_EQ(day, c.day) << c.reply;
    EXPECT_EQ(time, c.time) << c.reply;
  }
}

TEST(DayReply, SearchesPastZeroBytes) {
  // The length argument keeps the zero byte; built from a C string, the reply would end at
  // "header".
  const std::string reply("header\0#DAY=7#TIME=8", 20);
  int32_t day = 0, time = 0;
  EXPECT_EQ(ParseDayReply(reply.data(), reply.size(), &day, &time), 0);
  EXPECT_EQ(day, 7);
}

// A failed parse is recorded by EXPECT_EQ but the list is still returned, so the calling test goes
// on.
RankingList Parse(const std::string& text) {
  RankingList list;
  EXPECT_EQ(ParseRankingReply(text.data(), text.size(), &list), 0) << text;
  return list;
}

// A list of n entries (scores 10000 - 10 i, names "Pn") and the player's position.
std::string ListText(int n, int position) {
  std::string text = "HTTP/1.0 200 OK\r\n\r\n$";
  // For example ListText(2, 5) gives the header, then "$10000,P1,9990,P2,P5", the last comma
  // sitting before the position.
  for (int i = 0; i < n; ++i) text += std::to_string(10000 - 10 * i) + ",P" + std::to_string(i + 1) + ",";
  return text + "P" + std::to_string(position);
}

TEST(RankingReply, TwoPairsShowTwoRowsTheSecondHighlighted) {
  const RankingList list = Parse("$1200,Alpha,900,Beta,P2");
  ASSERT_EQ(list.count, 2);
  EXPECT_EQ(list.position, 2);
  EXPECT_EQ(list.entries[0].score, 1200);
  EXPECT_STREQ(list.entries[1].name, "Beta");
  std::string rows[kRankingRowsPerPage];
  ASSERT_EQ(FormatRankingPage(list, 0, rows), 2);
  EXPECT_EQ(rows[0], "Rank.1 : Alpha : SC.1200");
  // The player's row, number 2 here, is wrapped in the "$0" ... "$-" colour markup.
  EXPECT_EQ(rows[1], "Rank.2 : $0Beta$- : SC.900");
  int starts[2];
  EXPECT_EQ(RankingPageStarts(list, starts), 1);

  // With a language table loaded, its row format (entry 429) is used.
  std::string table;
  // 429 filler lines put the row format at entry 429 of the table.
  for (int i = 0; i < 429; ++i) table += "x\r\n";
  table += "%d. %s (%d)\r\n";
  ASSERT_EQ(ParseTextTable(GameText, table.data(), table.size()), 0);
  ASSERT_EQ(FormatRankingPage(list, 0, rows), 2);
  EXPECT_EQ(rows[1], "2. $0Beta$- (900)");
  // Loading an empty table clears GameText again, so later tests get the built-in row format.
  ParseTextTable(GameText, "", 0);
}

TEST(RankingReply, PositionFromTheLastFourBytes) {
  const std::pair<const char*, int> cases[] = {
      {"$5,a,P7", 7},    {"$5,a,P999", 999}, {"$5,a,P0", kRankingPositionUnknown},
      {"$5,a,", kRankingPositionUnknown},     {"$5,a,P1234", kRankingPositionUnknown},
      {"$5,a,Px", kRankingPositionUnknown},  {"$P3", 3},
  };
  for (const auto& [text, position] : cases) EXPECT_EQ(Parse(text).position, position) << text;
}

TEST(RankingReply, NoListFails) {
  RankingList list;
  for (const char* text : {"", "no marker", "ends with $"})
    EXPECT_EQ(ParseRankingReply(text, std::strlen(text), &list), -1) << text;
  // A "$" can only be found outside two-byte characters: 0x81 takes the next byte with it.
  EXPECT_EQ(ParseRankingReply("\x81$", 2, &list), -1);
  EXPECT_EQ(ParseRankingReply("\x81$$P1", 5, &list), 0);
}

TEST(RankingReply, LongNamesAndLongListsAreCut) {
  const std::string longName(30, 'N');
  const std::string sjis = "\x82\xa0";  // a two-byte character straddling byte 37
  RankingList list = Parse("$1," + longName + longName + ",2," + std::string(36, 'x') + sjis + ",P1");
  // Sixty 'N' bytes are cut to 37.
  EXPECT_EQ(std::strlen(list.entries[0].name), 37u);
  // The two-byte character would take bytes 37 and 38, so it is dropped whole and the name keeps
  // its 36 'x' bytes.
  EXPECT_EQ(std::string(list.entries[1].name), std::string(36, 'x'));
  list = Parse(ListText(130, 5));
  EXPECT_EQ(list.count, kRankingTableRows);
  // A 130-entry reply keeps only kRankingTableRows entries, and the last kept entry's rank equals
  // that count.
  EXPECT_EQ(list.entries[kRankingTableRows - 1].rank, kRankingTableRows);
}

TEST(RankingPages, PositionFortyShowsOneToFifteenThenThirtyThreeToFortySeven) {
  RankingList list = Parse(ListText(100, 40));
  int starts[2];
  ASSERT_EQ(RankingPageStarts(list, starts), 2);
  std::string rows[kRankingRowsPerPage];
  ASSERT_EQ(FormatRankingPage(list, starts[0], rows), 15);
  EXPECT_EQ(rows[14].rfind("Rank.15 :", 0), 0u);
  ASSERT_EQ(FormatRankingPage(list, starts[1], rows), 15);
  EXPECT_EQ(rows[0].rfind("Rank.33 :", 0), 0u);
  // Position 40 sits on row 8 of the second page (40 - 7 = 33 starts it); its score is 10000 - 10
  // * 39 = 9610.
  EXPECT_EQ(rows[7], "Rank.40 : $0P40$- : SC.9610");
  EXPECT_EQ(rows[14].rfind("Rank.47 :", 0), 0u);
}

TEST(RankingPages, SecondPageStaysWithinTheList) {
  struct Case {
    int entries, position, second;
  } const cases[] = {{10, 20, 0}, {100, 99, 85}, {30, 16, 8}};
  for (const Case& c : cases) {
    const RankingList list = Parse(ListText(c.entries, c.position));
    int starts[2];
    ASSERT_EQ(RankingPageStarts(list, starts), 2);
    EXPECT_EQ(starts[1], c.second) << c.entries << " entries, position " << c.position;
  }
}

TEST(RankingPages, PlayerBelowTheListGetsTheirOwnLineOnTheSecondPage) {
  for (int position : {101, 105, 500}) {
    RankingList list = Parse(ListText(100, position));
    AddOwnRankingLine(&list, "Me", 42);
    // A position below the 100 listed entries makes AddOwnRankingLine append a 101st entry that
    // shows the player's real rank.
    ASSERT_EQ(list.count, 101) << position;
    int starts[2];
    ASSERT_EQ(RankingPageStarts(list, starts), 2);
    std::string rows[kRankingRowsPerPage];
    const int n = FormatRankingPage(list, starts[1], rows);
    ASSERT_GT(n, 0);
    EXPECT_EQ(rows[n - 1], "Rank." + std::to_string(position) + " : $0Me$- : SC.42");
  }
  RankingList inList = Parse(ListText(100, 50));
  AddOwnRankingLine(&inList, "Me", 42);
  // A position inside the list adds nothing, and the server's name at that rank stays as it is.
  EXPECT_EQ(inList.count, 100);
  EXPECT_STREQ(inList.entries[49].name, "P50");
}

TEST(RankingPages, EmptyListIsNoData) {
  EXPECT_TRUE(RankingIsEmpty(Parse("$P0")));
  // One entry with a zero score and an empty name counts as no data; a named zero score does not.
  EXPECT_TRUE(RankingIsEmpty(Parse("$0,,P1")));
  EXPECT_FALSE(RankingIsEmpty(Parse("$0,a,0,b,P1")));
  EXPECT_FALSE(RankingIsEmpty(Parse("$5,a,P1")));
}

TEST(RankingName, SymbolsAndSpacesBecomeUnderscores) {
  char name[] = "a&b c!#()*/{}`:;-+=^~|[]@?,.&%$<>\t\n\r\\\"'z";
  SanitiseName(name);
  // The 34 symbol and control characters between "c" and "z" each become one underscore.
  EXPECT_STREQ(name, ("a_b_c" + std::string(34, '_') + "z").c_str());
  // Two-byte characters whose second byte is a symbol ("\x83\x5c", "\x83\x40") stay whole.
  char sjis[] = "\x83\x5c \x83\x40@";
  SanitiseName(sjis);
  // Lead byte 0x83 takes 0x5c and 0x40 with it as second bytes, so only the plain space and "@"
  // are replaced.
  EXPECT_STREQ(sjis, "\x83\x5c_\x83\x40_");
}

class Submissions : public HeadlessTest {};

TEST_F(Submissions, KeyAndCheckChangeEveryTime) {
  const RankingSubmission a = MakeRankingSubmission(500, 3000), b = MakeRankingSubmission(500, 3000);
  // Each call picks a new key, so two submissions with the same id and score still differ in key
  // and check.
  EXPECT_NE(a.key, b.key);
  EXPECT_NE(a.check, b.check);
  EXPECT_EQ(a.check, RankingCheckValue(500, 3000, a.key));
  EXPECT_GE(a.check, 0);
  // Any changed number changes the check.
  EXPECT_NE(RankingCheckValue(501, 3000, a.key), a.check);
  EXPECT_NE(RankingCheckValue(500, 3001, a.key), a.check);
  EXPECT_NE(RankingCheckValue(500, 3000, a.key + 1), a.check);
}
}  // namespace
