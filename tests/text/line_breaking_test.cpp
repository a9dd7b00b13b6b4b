#include "text/line_breaking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/sjis.h"

namespace {

std::string Sjis(const std::string& utf8) {
  std::string out;
  EXPECT_TRUE(Utf8ToSjis(utf8, out)) << utf8;
  return out;
}

std::string Utf8(const std::string& sjis) {
  std::string out;
  EXPECT_TRUE(SjisToUtf8(sjis, out));
  return out;
}

// Every character is 10 px wide, so a width of 41 holds four.
class LineBreaking : public ::testing::Test {
 protected:
  void SetUp() override {
    font = std::make_unique<TextFont>();
    std::fill(std::begin(font->advance), std::end(font->advance), uint8_t{10});
  }
  std::vector<std::string> Lines(const std::string& utf8, int width) {
    const std::string sjis = Sjis(utf8);
    std::vector<std::string> lines;
    const char* p = sjis.c_str();
    for (int guard = 0; guard < 100; ++guard) {
      const WrappedLine line = WrapLine(*font, p, width);
      lines.push_back(Utf8(std::string(p, line.end)));
      if (EndsText(line)) break;
      p = line.next;
    }
    return lines;
  }
  std::unique_ptr<TextFont> font;
};

}  // namespace

TEST(LineBreakingClasses, KinsokuCharacters) {
  for (const char* c : {"ぁ", "っ", "ゃ", "ゅ", "ょ", "ァ", "ェ", "ッ", "ャ", "ュ", "ョ", "ヶ", "ー", "」", "』", "）",
                        "】", "、", "。", "！", "？", "・", "…", "ｯ", "ｰ", "｡", ")", "!", "?", ",", "."}) {
    EXPECT_TRUE(CannotStartLine(Sjis(c).c_str())) << c;
    EXPECT_FALSE(CannotEndLine(Sjis(c).c_str())) << c;
  }
  for (const char* c : {"「", "『", "（", "【", "“", "｢", "("}) {
    EXPECT_TRUE(CannotEndLine(Sjis(c).c_str())) << c;
    EXPECT_FALSE(CannotStartLine(Sjis(c).c_str())) << c;
  }
  for (const char* c : {"あ", "ア", "つ", "ヤ", "階", "Ａ", "a", "1", "ｱ", "＋"}) {
    EXPECT_FALSE(CannotStartLine(Sjis(c).c_str())) << c;
    EXPECT_FALSE(CannotEndLine(Sjis(c).c_str())) << c;
  }
}

TEST_F(LineBreaking, JapaneseAndEnglishRules) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"あいうえおか", {"あいうえ", "おか"}},
      {"あいうえっお", {"あいう", "えっお"}},         // no small kana at a line start
      {"あいうえーお", {"あいう", "えーお"}},         // nor the long vowel mark
      {"あいうえ」お", {"あいう", "え」お"}},         // nor a closing bracket
      {"あいうえ！お", {"あいう", "え！お"}},
      {"あいう「え」", {"あいう", "「え」"}},         // no opening bracket at a line end
      {"あいうえ。お", {"あいうえ。", "お"}},         // 。 hangs
      {"あいうえ、", {"あいうえ、"}},                 // hanging at the end adds no line
      {"あいうえ。」お", {"あいう", "え。」お"}},     // but not when 」 would start the next
      {"あいうえ。\nお", {"あいうえ。", "お"}},
      {"ab cd ef", {"ab ", "cd ", "ef"}},             // English breaks at spaces
      {"abcd ef", {"abcd ", "ef"}},                   // a space hangs
      {"abcdefg", {"abcd", "efg"}},                   // a word longer than the line breaks anyway
      {"あい+415", {"あい", "+415"}},                 // numbers stay whole
      {"あいうえ$0おか$-", {"あいうえ", "$0おか$-"}},  // markup goes with the next character
      {"あいうえ。$-", {"あいうえ。$-"}},
      {"ーーーーー", {"ーーーー", "ー"}},             // no allowed break at all: break where full
      {"あ\n\nい", {"あ", "", "い"}},
      {"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.text, 41), c.lines) << c.text;
}

TEST_F(LineBreaking, WidthIsExclusiveAndTheFirstCharacterStays) {
  EXPECT_EQ(Lines("あいう", 30), (std::vector<std::string>{"あい", "う"}));
  EXPECT_EQ(Lines("あいう", 31), (std::vector<std::string>{"あいう"}));
  EXPECT_EQ(Lines("あい", 0), (std::vector<std::string>{"あ", "い"}));
}
