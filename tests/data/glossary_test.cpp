/*
 * Checks the glossary step that ParseGlossary and CheckGlossary form: the first turns
 * '|'-separated lines into terms, and the second reports each avoided word it finds in a named
 * text of one language. Problems parses kGlossary afresh on each call and starts every message
 * with "here: ".
 */
#include "tools/databuild/glossary.h"

#include <gtest/gtest.h>

namespace {

// The fields are the English name, the Japanese forms split by '/', the avoided words tagged en:
// or ja:, and the entry names that are exempt, such as jp:87; a line starting with ';' is a
// comment.
const char kGlossary[] =
    "; a comment\n"
    "Funds | 資金 | en:gold, ja:所持金 |\n"
    "hero | 冒険者 | ja:勇者 | jp:87\n"
    "floor | 地下1階/地下%d階 | ja:1階, ja:%d階 |\n";

std::vector<GlossaryTerm> Terms() {
  std::vector<GlossaryTerm> terms;
  std::string error;
  EXPECT_TRUE(ParseGlossary(kGlossary, terms, error)) << error;
  return terms;
}

std::vector<std::string> Problems(const std::string& name, GlossaryLanguage language, const std::string& text) {
  std::vector<std::string> problems;
  CheckGlossary(Terms(), "here: ", name, language, text, problems);
  return problems;
}

}  // namespace

TEST(Glossary, FindsAvoidedWords) {
  const auto en = GlossaryLanguage::kEnglish;
  const auto ja = GlossaryLanguage::kJapanese;
  const struct {
    const char* name;
    GlossaryLanguage language;
    const char* text;
    size_t problems;
  } cases[] = {
      {"jp:1", ja, "勇者が来た", 1},
      {"jp:87", ja, "勇者", 0},                    // the class named so
      {"jp:1", ja, "地下1階と地下%d階へ", 0},       // inside the term's own forms
      {"jp:1", ja, "1階と%d階へ", 2},
      {"jp:1", ja, "所持金と勇者と1階", 3},
      {"eng:1", en, "Your Gold is spent", 1},      // any case
      {"eng:1", en, "a golden idol", 0},           // whole words only
      {"eng:1", en, "勇者", 0},                     // Japanese words are not looked for in English
  };
  for (const auto& c : cases) EXPECT_EQ(Problems(c.name, c.language, c.text).size(), c.problems) << c.text;
  const auto problems = Problems("jp:1", ja, "勇者が来た");
  ASSERT_EQ(problems.size(), 1u);
  // A message quotes the avoided word, names the term by its English name, and gives the Japanese
  // form to write and the glossary's path.
  EXPECT_EQ(problems[0], "here: \"勇者\" stands for hero: write \"冒険者\" (assets/text/glossary.txt)");
}

TEST(Glossary, RejectsMalformedLines) {
  std::vector<GlossaryTerm> terms;
  std::string error;
  EXPECT_FALSE(ParseGlossary("Funds | 資金\n", terms, error));
  EXPECT_EQ(error, "glossary.txt:1: needs English | Japanese | avoided words | exceptions");
  EXPECT_FALSE(ParseGlossary("; x\nFunds | 資金 | gold |\n", terms, error));
  EXPECT_EQ(error, "glossary.txt:2: \"gold\" must be en:word or ja:word");
}
