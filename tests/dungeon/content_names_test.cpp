/*
 * Checks that kind, item and trap names come from built-in English when the language is 0, come
 * from GameText when it is 1, and fall back to English when the table lacks the entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "dungeon/content_names.h"
#include "resources/options.h"
#include "text/text_table.h"

TEST(ContentNames, EnglishFromTheTablesJapaneseFromTheLanguageTable) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "entry" + std::to_string(i) + "\r\n";
  ASSERT_EQ(ParseTextTable(GameText, text.data(), text.size()), 0);
  char buffer[64];

  Options.optionFlags = WithLanguage(kDefaultOptions.optionFlags, 0);
  EXPECT_STREQ(KindName(33), "Valkyrie");
  EXPECT_STREQ(ItemName(27), "Excalibur");
  EXPECT_STREQ(TrapName(5), "Mine");
  KindDisplayName(4, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Slime");

  Options.optionFlags = WithLanguage(kDefaultOptions.optionFlags, 1);
  // With the table of 'entryN' lines, kind 33 giving entry82 and kind 4 giving entry53 put kind
  // names at entry 49 + kind.
  EXPECT_STREQ(KindName(33), "entry82");
  EXPECT_STREQ(ItemName(27), "entry41");
  EXPECT_STREQ(TrapName(5), "entry129");
  KindDisplayName(4, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Slime (entry53)");

  // A table without the entry (none loaded, as in headless runs) gives the
  // English name, not a blank.
  ParseTextTable(GameText, "short\r\n", 7);
  EXPECT_STREQ(KindName(33), "Valkyrie");
  // Restoring the default options keeps the language change out of later tests.
  Options.optionFlags = kDefaultOptions.optionFlags;
}
