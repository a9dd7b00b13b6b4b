// Every text the game wraps, in both languages, wrapped with the built fonts
// at its panel's width: no line that the wrap starts begins with a character
// the line-breaking rules keep off a line start.
#include <gtest/gtest.h>

#include <string>

#include "dungeon/content_names.h"
#include "dungeon/content_tables.h"
#include "platform/sjis.h"
#include "resources/options.h"
#include "tests/support/built_data.h"
#include "text/font.h"
#include "text/format_text.h"
#include "text/line_breaking.h"
#include "text/text_table.h"

namespace {

using WrappedTexts = BuiltDataTest;

std::string Utf8(const char* sjis) {
  std::string out;
  SjisToUtf8(sjis, out);
  return out;
}

const char* SkipMarkup(const char* p) {
  while (p[0] == '$' && (p[1] == '-' || (p[1] >= '0' && p[1] <= '9'))) p += 2;
  return p;
}

// The number of lines the wrap starts with a forbidden character (each one
// reported with the text).
int BadLineStarts(int fontNumber, int width, const char* text) {
  int bad = 0;
  const char* p = text;
  for (;;) {
    const WrappedLine line = WrapLine(TextFonts[fontNumber], p, width);
    if (EndsText(line)) break;
    if (line.next == line.end && CannotStartLine(SkipMarkup(line.next))) {
      ADD_FAILURE() << "a line starts at \"" << Utf8(line.next) << "\" in \"" << Utf8(text) << "\"";
      ++bad;
    }
    p = line.next;
  }
  return bad;
}

void UseLanguage(int language) {
  Options.optionFlags = WithLanguage(Options.optionFlags, language);
  LoadLanguage(language);
}

// The hero's story as the profile shows it in Japanese (entry 0 of the
// profile table joins four phrases, the class and the homeland).
void FormatStory(char* out, int size, int kind, int p1, int p2, int p3, int origin, int p4) {
  FormatText(out, size, GetText(HeroProfileText, 0), GetText(HeroProfileText, p1 + 1), GetText(GameText, 49 + kind),
             GetText(HeroProfileText, p2 + 75), GetText(HeroProfileText, p3 + 131), GetText(GameText, 288 + origin),
             GetText(HeroProfileText, p4 + 184));
}

}  // namespace

TEST_F(WrappedTexts, NoLineStartsWithAForbiddenCharacter) {
  ASSERT_EQ(LoadFonts(), 0);
  char text[2048];
  for (int language : {0, 1}) {
    UseLanguage(language);
    int bad = 0;
    for (int page = 337; page <= 341; ++page) bad += BadLineStarts(1, 674, GetText(GameText, page));
    bad += BadLineStarts(1, 674, GetText(GameText, 348));
    for (int n = 0; n <= 1; ++n) {
      FormatText(text, sizeof text, "%s %s", GetText(GameText, 372), GetText(GameText, 373 + n));
      bad += BadLineStarts(0, 490, text);
    }
    for (int kind = 1; kind <= 41; ++kind) {  // monsters 1-16, heroes 19-41
      if (kind == 17 || kind == 18) continue;
      if (IsHeroKind(kind)) {
        const KindDef& k = KindDefs[kind];
        FormatText(text, sizeof text, GetText(GameText, 236), KindName(kind), k.costFunds, k.costEssence,
                   GetText(GameText, 218 + kind));
      } else {
        FormatText(text, sizeof text, GetText(GameText, 260), KindName(kind), GetText(GameText, 260 + kind));
      }
      bad += BadLineStarts(0, IsHeroKind(kind) ? 650 : 490, text);
    }
    bad += BadLineStarts(0, 650, GetText(GameText, 287)) + BadLineStarts(0, 650, GetText(GameText, 295));
    EXPECT_EQ(bad, 0) << "language " << language;
  }

  // Japanese stories: every phrase of every slot with every class, and a
  // spread of combinations (the break points depend on the whole sentence).
  UseLanguage(1);
  int bad = 0;
  for (int kind = kFirstHeroKind; kind <= 38; ++kind)
    for (int i = 0; i < 74 * 7; ++i) {
      FormatStory(text, sizeof text, kind, i % 74, (i * 5 + kind) % 56, (i * 7 + kind) % 53, i % 7,
                  (i * 11 + kind) % 58);
      bad += BadLineStarts(0, 650, text);
    }
  EXPECT_EQ(bad, 0);
}
