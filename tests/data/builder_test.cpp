// Pieces of the data builder: the output cache, the text conversion and the
// text checks, each on small fixtures.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/program_folders.h"
#include "platform/sjis.h"
#include "resources/archive.h"
#include "tests/support/headless.h"
#include "tools/databuild/build_cache.h"
#include "tools/databuild/generator.h"

namespace {

// The registered generators are listed once. The result is null when no name matches.
const Generator* FindGenerator(const char* name) {
  static const std::vector<Generator> generators = RegisteredGenerators();
  for (const auto& g : generators)
    if (std::strcmp(g.name, name) == 0) return &g;
  return nullptr;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // Parent folders are created first. trunc replaces earlier contents, so rewriting an input
  // really changes it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(BuildCache, KeyFollowsInputsAndStoredFilesComeBackWhole) {
  TempDir dir;
  // The two generators differ only in their second field, and that difference alone must change
  // the key.
  const Generator generator{"sample", 1, 0, nullptr, nullptr};
  const auto input = dir.path() / "input.txt";
  WriteFile(input, "one");
  uint64_t first = 0, second = 0, bumped = 0;
  std::string error;
  ASSERT_TRUE(GeneratorKey(generator, {input}, first, error));
  WriteFile(input, "two");
  ASSERT_TRUE(GeneratorKey(generator, {input}, second, error));
  const Generator newer{"sample", 2, 0, nullptr, nullptr};
  ASSERT_TRUE(GeneratorKey(newer, {input}, bumped, error));
  EXPECT_NE(first, second);
  EXPECT_NE(second, bumped);
  // A missing input makes GeneratorKey fail rather than produce a key.
  EXPECT_FALSE(GeneratorKey(generator, {dir.path() / "missing.txt"}, first, error));

  // The empty file checks that zero-length entries survive the round trip.
  const std::vector<DataFile> files{{"DATA\\a.bin", {1, 2, 3}}, {"DATA3\\empty.txt", {}}};
  StoreCachedOutput(dir.path() / "cache", "sample", second, files);
  std::vector<DataFile> loaded;
  ASSERT_TRUE(LoadCachedOutput(dir.path() / "cache", "sample", second, loaded));
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].path, "DATA\\a.bin");
  EXPECT_EQ(loaded[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(loaded[1].bytes.empty());
  // The older key finds nothing, so a stale key never returns the newer output.
  EXPECT_FALSE(LoadCachedOutput(dir.path() / "cache", "sample", first, loaded));

  // A cache file cut short (a killed build) is not taken for output.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "cache"))
    std::filesystem::resize_file(entry.path(), std::filesystem::file_size(entry.path()) - 1);
  // Shortening every cache file by a single byte is enough to make the load fail.
  EXPECT_FALSE(LoadCachedOutput(dir.path() / "cache", "sample", second, loaded));
}

// The text may appear anywhere inside any of the problems.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const auto& problem : problems)
    if (problem.find(text) != std::string::npos) return true;
  return false;
}

class TextSources : public ::testing::Test {
 protected:
  // The four tables, each a valid line, with the given eng.txt.
  std::string Make(const std::string& eng, std::vector<DataFile>& out) {
    // The other three tables get one trivial line each, so only eng.txt decides the outcome.
    for (const char* name : {"sys.txt", "jp.txt", "hero_data.txt"}) WriteFile(dir.path() / "text" / name, "x\n");
    WriteFile(dir.path() / "text" / "eng.txt", eng);
    const Generator* texts = FindGenerator("texts");
    std::string error;
    const GeneratorInput input{dir.path(), nullptr};
    // An empty string means success; otherwise it holds the generator's error.
    return texts->make(input, out, error) ? "" : error;
  }
  TempDir dir;
};

TEST_F(TextSources, BecomeShiftJisWithCrLf) {
  std::vector<DataFile> out;
  // The source uses bare line feeds. The output must be the same text in Shift-JIS with CR LF line
  // ends.
  ASSERT_EQ(Make("; 0 comment\n表示\\n\n$0A$-\n", out), "");
  std::string expected;
  ASSERT_TRUE(Utf8ToSjis("; 0 comment\r\n表示\\n\r\n$0A$-\r\n", expected));
  bool found = false;
  for (const auto& file : out) {
    if (file.path == "DATA3\\eng.txt") {
      found = true;
      EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), expected);
    }
    if (file.path == "DATA\\ver.txt") {
      EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), "175 1");
    }
  }
  EXPECT_TRUE(found);
}

// A byte-order mark, a tab and a carriage return are all refused. The emoji has no Shift-JIS form,
// and the lone 0xC3 byte is reported the same way.
TEST_F(TextSources, RefuseWhatTheGameCannotRead) {
  const struct {
    const char* source;
    const char* reason;
  } cases[] = {
      {"\xEF\xBB\xBFok\n", "byte-order mark"},
      {"ok\nA\tB\n", "eng.txt:2: holds a control character"},
      {"ok\r\n", "eng.txt:1: holds a control character"},
      {"ok\nsmile \xF0\x9F\x98\x80\n", "eng.txt:2: has a character with no Shift-JIS"},
      {"bad \xC3\n", "eng.txt:1: has a character with no Shift-JIS"},
  };
  for (const auto& c : cases) {
    std::vector<DataFile> out;
    EXPECT_NE(Make(c.source, out).find(c.reason), std::string::npos) << c.source;
  }
}

// The text checks over a fixture: every table filled with placeholders, the
// real fonts' advance files, and one fault at a time.
class TextChecks : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetDataDirectory(std::filesystem::path(DH_TEST_DATA_DIR).parent_path().c_str());
    // The font advance files come from the real built archive, which is closed once they are
    // copied into files.
    for (const char* pff : {"DATA\\pf_TAKE3.pff", "DATA\\pf_TAKE4.pff"}) {
      ByteBuffer bytes;
      ASSERT_EQ(LoadArchiveFile(pff, &bytes, "DATA.LE7", 0), 0);
      files[pff].assign(bytes.data.get(), bytes.data.get() + bytes.size);
    }
    CloseArchive();
    // The table says entry 192 of the game text is passed "%s %d %d", the conversions
    // EachFaultIsNamed checks against.
    WriteFile(dir.path() / "text" / "expected-conversions.tsv", "file\tentry\tconversions\ngame\t192\t%s %d %d\n");
    ResetTables();
  }
  void ResetTables() {
    // These entry counts are the ones the checks expect, as the "the game reads 407" and "reads
    // 242" messages show.
    SetTable("DATA\\sys.txt", 8, -1, "");
    SetTable("DATA3\\eng.txt", 407, -1, "");
    SetTable("DATA3\\jp.txt", 407, -1, "");
    SetTable("DATA3\\hero_data.txt", 242, -1, "");
  }
  // `count` entries "eN" under "; N" comments, entry `changed` replaced by `text` (UTF-8).
  void SetTable(const char* path, int count, int changed, const std::string& text) {
    std::string utf8;
    for (int i = 0; i < count; ++i) {
      // The score captions need six lines and the research header a final line break.
      const std::string placeholder = i == 390 ? "a\\nb\\nc\\nd\\ne\\nf" : i == 95 ? "e95\\n" : "e" + std::to_string(i);
      // Each entry follows a "; N" comment line, with CR LF between lines and no final line break.
      // A count of 2 gives "; 0\r\ne0\r\n; 1\r\ne1".
      utf8 += (i ? "\r\n; " : "; ") + std::to_string(i) + "\r\n" + (i == changed ? text : placeholder);
    }
    std::string sjis;
    ASSERT_TRUE(Utf8ToSjis(utf8, sjis));
    files[path].assign(sjis.begin(), sjis.end());
  }
  std::vector<std::string> Problems() {
    std::vector<std::string> problems;
    // Every registered check runs over the same file set, and their problems accumulate in one
    // list.
    for (const auto& check : RegisteredChecks()) check.run(files, dir.path(), problems);
    return problems;
  }
  DataFileSet files;
  TempDir dir;
};

TEST_F(TextChecks, CleanTablesPass) { EXPECT_EQ(Problems(), std::vector<std::string>{}); }

TEST_F(TextChecks, EachFaultIsNamed) {
  const struct {
    int entry;
    const char* text;
    const char* problem;
  } cases[] = {
      {6, "Remove %s %d?", "entry 6: conversions \"%s %d\", the game passes \"\""},
      {192, "Buy %d for %s", "entry 192: conversions \"%d %s\""},
      {10, "100%% sure", "\"%%\" is not a conversion"},
      {12, "$1red", "entry 12: a colour is not closed"},
      {12, "$7dark$-", "colour $7 is not one of"},
      {13, "", "entry 13: is empty, but the game shows it"},
      {189, "Sort by level, then marks, then force", "entry 189: line 1 is"},
      {2, "one\\ntwo\\nthree", "entry 2: 3 lines, room for 2"},
      {7, "private \xEE\x80\x80", "has no glyph in the fonts"},
      {390, "one\\ntwo", "entry 390: 2 lines, the score screen has 6 rows"},
      {95, "Research", "entry 95: must end with \\n"},
      {365, "A party\\nentered", "entry 365: 2 lines, room for 1"},
  };
  for (const auto& c : cases) {
    // Each case rewrites eng.txt with one faulty entry and must yield exactly one problem. Entry
    // 192 swaps the order of "%s %d", and entry 6 uses conversions where the game passes none.
    SetTable("DATA3\\eng.txt", 407, c.entry, c.text);
    const auto problems = Problems();
    ASSERT_EQ(problems.size(), 1u) << c.text;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
  // Fewer values than the game passes is fine: they are used in order.
  SetTable("DATA3\\eng.txt", 407, 192, "Buy a %s");
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(TextChecks, MisnumberedAndShortTablesAreCaught) {
  // A comment-looking entry vanishes, and every number after it shifts.
  SetTable("DATA3\\jp.txt", 407, 100, ";lost");
  // The one lost entry raises three separate problems: the shifted numbering, the short count and
  // the mismatch with eng.txt.
  const auto problems = Problems();
  EXPECT_TRUE(Mentions(problems, "jp.txt entry 100: its comment announces entry 101"));
  EXPECT_TRUE(Mentions(problems, "jp.txt: 406 entries, the game reads 407"));
  EXPECT_TRUE(Mentions(problems, "eng.txt and jp.txt hold different numbers of entries"));

  // The tables are restored so that only the short hero_data.txt differs.
  ResetTables();
  SetTable("DATA3\\hero_data.txt", 200, -1, "");
  const auto shortTable = Problems();
  ASSERT_EQ(shortTable.size(), 1u);
  // 200 of 242 entries yields a single problem naming both counts.
  EXPECT_NE(shortTable[0].find("200 entries, the game reads 242"), std::string::npos);

  ResetTables();
  files["DATA\\sys.txt"].push_back('\n');  // a bare line feed at the end
  EXPECT_TRUE(Mentions(Problems(), "sys.txt: a line feed without a carriage return"));
}

}  // namespace
