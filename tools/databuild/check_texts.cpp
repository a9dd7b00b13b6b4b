// Checks of the built text tables: every entry the game reads is there and
// filled, conversions match assets/text/expected-conversions.tsv, markup is
// closed and uses defined colours, the bytes are clean Shift-JIS with CR LF,
// every character has a glyph in both full fonts, and fixed-width labels fit.
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/sjis.h"
#include "text/font.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "tools/databuild/generator.h"
#include "tools/databuild/table_entries.h"

namespace {

// Which table a rule applies to; kAny matches every table, the other two only a table of that
// language.
enum Language { kAny, kEnglish, kJapanese };

// One built text file: its path in the data set, the kind that picks its read ranges and its rows
// of expected conversions, and the least number of entries it must hold.
struct Table {
  const char* path;
  const char* kind;  // the file column of expected-conversions.tsv
  Language language;
  // A table with fewer parsed entries than this is reported, but all its entries are still
  // checked.
  int minEntries;
};

// Both game tables share the kind "game", so they share the read ranges, the width rules and the
// expected conversions, and differ only by language.
constexpr Table kTables[] = {
    {"DATA\\sys.txt", "sys", kAny, 8},
    {"DATA3\\eng.txt", "game", kEnglish, 407},
    {"DATA3\\jp.txt", "game", kJapanese, 407},
    {"DATA3\\hero_data.txt", "hero", kJapanese, 242},
};

// An inclusive run of entry numbers: {5, 7, kAny} covers entries 5, 6 and 7 in every table of its
// kind.
struct Range {
  int first;
  int last;
  Language language;  // kAny: read in both
};

// Entries the game reads and shows; each must be non-empty.
constexpr Range kSysRead[] = {{0, 0, kAny}, {3, 3, kAny}, {5, 7, kAny}};
// Runs marked kJapanese must be filled only in jp.txt; in eng.txt those entries may stay empty.
constexpr Range kGameRead[] = {
    {0, 4, kAny},        {6, 13, kAny},       {14, 47, kJapanese}, {50, 65, kJapanese},
    {68, 90, kJapanese}, {93, 107, kAny},     {109, 116, kAny},    {118, 123, kAny},
    {124, 130, kJapanese}, {140, 146, kAny},  {156, 170, kAny},    {172, 276, kAny},
    {283, 331, kAny},    {334, 379, kAny},    {382, 387, kAny},    {390, 397, kAny},
    {399, 401, kAny},    {424, 459, kAny},    {460, 461, kAny},    {490, 491, kAny},
    {500, 510, kAny},
};
constexpr Range kHeroRead[] = {{0, 241, kAny}};

// Widths in pixels measured with the font's own advances. Entries with
// conversions are measured without them (what the values add is not known).
struct WidthRule {
  // Entries first..last inclusive, in tables of the given language, drawn with Fonts::text[font];
  // each line may be at most maxWidth pixels wide and the entry at most maxLines lines long.
  int first;
  int last;
  Language language;
  int font;
  int maxWidth;
  int maxLines;
};

// Runs may overlap and every matching rule applies: entries 189 to 191 must fit both 400 x 2 and
// 150 x 1 in font 1, so the tighter rule decides. Entries past a table's count are skipped.
constexpr WidthRule kGameWidths[] = {
    {2, 3, kAny, 1, 340, 2},       {13, 13, kAny, 0, 220, 1},     {14, 47, kJapanese, 1, 160, 1},
    {50, 65, kJapanese, 0, 112, 1}, {68, 90, kJapanese, 0, 128, 1}, {93, 94, kAny, 1, 520, 2},
    {97, 97, kAny, 1, 150, 1},     {113, 115, kAny, 0, 550, 1},   {116, 116, kAny, 0, 150, 1},
    {122, 123, kAny, 0, 580, 2},   {124, 130, kJapanese, 1, 200, 1}, {140, 146, kEnglish, 1, 420, 4},
    {156, 156, kAny, 0, 75, 1},    {161, 170, kAny, 1, 400, 2},   {172, 172, kAny, 1, 400, 2},
    {177, 191, kAny, 1, 400, 2},   {189, 191, kAny, 1, 150, 1},   {192, 192, kAny, 1, 340, 2},
    {193, 193, kAny, 0, 148, 1},   {196, 203, kAny, 0, 148, 1},   {204, 206, kAny, 0, 132, 1},
    {207, 215, kAny, 0, 148, 1},   {216, 235, kAny, 1, 440, 1},   {237, 259, kEnglish, 0, 650, 2},
    {261, 276, kEnglish, 0, 490, 3}, {301, 301, kAny, 0, 500, 1}, {315, 315, kAny, 0, 500, 1},
    {319, 319, kAny, 0, 500, 1},   {331, 331, kAny, 1, 880, 1},   {334, 336, kAny, 1, 440, 2},
    {337, 341, kEnglish, 1, 674, 23}, {342, 343, kAny, 1, 370, 2}, {357, 357, kAny, 1, 270, 1},
    {361, 361, kAny, 0, 400, 2},   {379, 379, kAny, 1, 340, 1},   {383, 387, kAny, 1, 880, 3},
    {390, 390, kAny, 0, 250, 6},   {362, 371, kAny, 0, 900, 1},   {378, 378, kAny, 0, 900, 1},
    {391, 392, kAny, 0, 900, 1},   {397, 397, kAny, 1, 880, 1},   {400, 400, kAny, 1, 600, 2},
    {424, 425, kAny, 0, 650, 1},   {426, 427, kAny, 1, 880, 1},   {428, 431, kAny, 1, 640, 1},
    {432, 432, kAny, 0, 58, 1},    {434, 434, kAny, 0, 900, 4},   {460, 460, kAny, 1, 400, 2},
    {461, 461, kAny, 0, 900, 1},
    // Words the letter sprites draw in English; in Japanese the text font.
    {435, 439, kJapanese, 1, 190, 1}, {440, 440, kJapanese, 0, 70, 1}, {441, 446, kJapanese, 1, 300, 1},
    {447, 450, kJapanese, 1, 220, 1}, {451, 454, kJapanese, 1, 85, 1}, {455, 455, kJapanese, 1, 120, 1},
    // The options' language and difficulty names; badge words beside figures.
    {500, 501, kAny, 1, 200, 1},   {502, 506, kAny, 1, 118, 1},   {507, 509, kJapanese, 0, 48, 1},
    {510, 510, kJapanese, 0, 60, 1},
    // The game controller's help topic and page.
    {490, 490, kAny, 1, 440, 2},     {491, 491, kAny, 1, 674, 23},
    // The ranking server on the options screen and at the score screen's offer.
    {456, 456, kAny, 0, 118, 1},   {457, 457, kAny, 1, 880, 3},   {458, 459, kAny, 1, 640, 2},
};

// The two full fonts, set up from the built advance files (measuring needs
// nothing else).
struct Fonts {
  // Slot 0 is set up from pf_TAKE3.pff and slot 1 from pf_TAKE4.pff; WidthRule::font indexes this
  // array.
  TextFont text[2];
};

// Prefix shared by every per-entry problem, e.g. "DATA3\\eng.txt entry 12: ".
std::string Where(const Table& table, int entry) {
  return std::string(table.path) + " entry " + std::to_string(entry) + ": ";
}

// Width of each line, measured by the game's own MeasureLine. Conversions are
// left out: what their values add is not known here.
std::vector<int> LineWidths(const std::string& text, TextFont& font) {
  // Copy of the text with each single-byte "%d" and "%s" dropped; double-byte characters are
  // copied whole, so a trail byte is never taken for '%'.
  std::string bare;
  for (const char* p = text.c_str(); *p != 0;) {
    const int length = SjisCharLength(p);
    if (length == 1 && p[0] == '%' && (p[1] == 'd' || p[1] == 's')) {
      p += 2;
      continue;
    }
    bare.append(p, static_cast<size_t>(length));
    p += length;
  }
  // A final line break starts no further line, as on screen.
  std::vector<int> widths;
  const char* line = bare.c_str();
  // do-while, so an empty text still yields one width of 0; after each MeasureLine call the loop
  // goes on from font.scanEnd as that call left it, until it is the terminating zero.
  do {
    widths.push_back(MeasureLine(font, line));
    line = font.scanEnd;
  } while (*line != 0);
  return widths;
}

// Two passes: the whole buffer through SjisToUtf8 for validity, then a byte scan for line ends and
// control bytes. The scan stops at its first problem, so a file with many bad line ends gets one
// report.
void CheckEncoding(const Table& table, const std::vector<uint8_t>& bytes, std::vector<std::string>& problems) {
  std::string utf8;
  if (!SjisToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), utf8))
    problems.push_back(std::string(table.path) + ": not valid Shift-JIS (code page 932)");
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = bytes[i];
    // A CR as the very last byte counts as having no line feed and is reported.
    if (b == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) {
      problems.push_back(std::string(table.path) + ": a carriage return without a line feed");
      return;
    }
    if (b == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      problems.push_back(std::string(table.path) + ": a line feed without a carriage return");
      return;
    }
    if ((b < 0x20 && b != '\r' && b != '\n') || b == 0x7F) {
      problems.push_back(std::string(table.path) + ": a control byte at offset " + std::to_string(i));
      return;
    }
    // After a lead byte the trail byte is skipped, so it is never tested on its own as a line end
    // or control byte; a lead byte at the very end is not skipped past the buffer.
    if (!SjisIsSingleByte(b) && i + 1 < bytes.size() && SjisIsLeadByte(b)) ++i;
  }
}

// "%s %d" style list of the entry's conversions; false with a problem on a
// "%" that is neither.
bool Conversions(const std::string& text, std::string& list, std::string& bad) {
  // Collects the entry's conversions in order, separated by spaces: "Won %d of %s" gives "%d %s".
  // A full-width ％ is a two-byte character and is stepped over whole, so only the single-byte '%'
  // counts.
  list.clear();
  for (const char* p = text.c_str(); *p != 0;) {
    const int length = SjisCharLength(p);
    if (length == 1 && *p == '%') {
      if (p[1] != 'd' && p[1] != 's') {
        // A '%' at the very end of the text is reported as "%" alone, otherwise as '%' plus the
        // byte after it.
        bad = p[1] == 0 ? "%" : std::string("%") + p[1];
        return false;
      }
      if (!list.empty()) list += ' ';
      list += p[1] == 'd' ? "%d" : "%s";
      p += 2;
      continue;
    }
    p += length;
  }
  return true;
}

// (file column, entry) -> expected conversions; "" for none.
using ExpectedConversions = std::map<std::pair<std::string, int>, std::string>;

// Returns false only when the file cannot be opened; malformed rows are reported and skipped, and
// loading goes on.
bool LoadExpected(const std::filesystem::path& path, ExpectedConversions& expected,
                  std::vector<std::string>& problems) {
  std::ifstream file(path);
  if (!file) {
    problems.push_back("cannot read " + path.string());
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    // The first line is taken as the column header whatever it holds.
    if (number == 1 || line.empty() || line[0] == '#') continue;  // header
    std::istringstream fields(line);
    std::string kind, entry, conversions;
    if (!std::getline(fields, kind, '\t') || !std::getline(fields, entry, '\t') ||
        !std::getline(fields, conversions)) {
      problems.push_back(path.string() + ":" + std::to_string(number) + ": needs file, entry, conversions");
      continue;
    }
    // "-" marks an entry with no conversions; when a (file, entry) pair repeats, the later row
    // wins.
    expected[{kind, std::atoi(entry.c_str())}] = conversions == "-" ? "" : conversions;
  }
  return true;
}

// '$' plus a digit opens a colour and "$-" closes it, tracked as one flag rather than a nesting:
// only the state at the end matters. "$2red$- $3blue" fails for the open $3; "$2red$-" passes, and
// so does a "$-" with nothing open.
void CheckMarkup(const Table& table, int number, const std::string& text, std::vector<std::string>& problems) {
  bool open = false;
  for (const char* p = text.c_str(); *p != 0;) {
    const int length = SjisCharLength(p);
    if (length == 1 && p[0] == '$' && p[1] >= '0' && p[1] <= '9') {
      // A digit above 6 is reported but still counts as an opening.
      if (p[1] > '6') problems.push_back(Where(table, number) + "colour $" + p[1] + " is not one of $0..$6");
      open = true;
      p += 2;
      continue;
    }
    if (length == 1 && p[0] == '$' && p[1] == '-') {
      open = false;
      p += 2;
      continue;
    }
    p += length;
  }
  if (open) problems.push_back(Where(table, number) + "a colour is not closed with $-");
}

// Shapes the screens rely on beyond a width: the score captions sit one per
// score row, and the research header runs into the lines appended after it.
void CheckShapes(const Table& table, const TextTable& parsed, std::vector<std::string>& problems) {
  // Each guard keeps the fixed entry number inside the parsed table; a shorter table was already
  // reported against its minimum.
  if (parsed.count > 390) {
    int lines = 1;
    // Lines are one more than the line breaks, so five '\n' give the six caption rows; counting
    // steps by whole characters.
    for (const char* p = parsed.entries[390]; *p != 0; p += SjisCharLength(p)) lines += *p == '\n';
    if (lines != 6) problems.push_back(Where(table, 390) + std::to_string(lines) + " lines, the score screen has 6 rows");
  }
  if (parsed.count > 95) {
    const std::string header = parsed.entries[95];
    if (header.empty() || header.back() != '\n')
      problems.push_back(Where(table, 95) + "must end with \\n: requirement lines follow it");
  }
}

// True when any run holds the entry inclusively and is either kAny or of the table's language.
bool IsRead(const Range* ranges, size_t count, Language language, int entry) {
  for (size_t i = 0; i < count; ++i)
    if (entry >= ranges[i].first && entry <= ranges[i].last &&
        (ranges[i].language == kAny || ranges[i].language == language))
      return true;
  return false;
}

// count receives the parsed entry count, which Run compares between the two game tables; it is
// left untouched when parsing fails. A null fonts turns off the glyph and width checks.
void CheckTable(const Table& table, const std::vector<uint8_t>& bytes, const ExpectedConversions& expected,
                Fonts* fonts, std::vector<std::string>& problems, int& count) {
  TextTable parsed;
  if (ParseTextTable(parsed, reinterpret_cast<const char*>(bytes.data()), bytes.size()) != 0) {
    problems.push_back(std::string(table.path) + ": cannot be parsed");
    return;
  }
  count = parsed.count;
  if (count < table.minEntries)
    problems.push_back(std::string(table.path) + ": " + std::to_string(count) + " entries, the game reads " +
                       std::to_string(table.minEntries));
  // A negative announced number means the entry's comment names none, and that entry is passed
  // over.
  const std::vector<int> announced = AnnouncedEntryNumbers(bytes);
  // The first mismatch only: every later entry is shifted the same way.
  for (int i = 0; i < count && i < static_cast<int>(announced.size()); ++i) {
    if (announced[i] >= 0 && announced[i] != i) {
      problems.push_back(Where(table, i) + "its comment announces entry " + std::to_string(announced[i]) +
                         " (a line lost, added, or starting with \";\" above?)");
      break;
    }
  }
  const std::string kind = table.kind;
  // Any kind other than "sys" and "game" uses the hero read ranges.
  const Range* read = kind == "sys" ? kSysRead : kind == "game" ? kGameRead : kHeroRead;
  const size_t readCount = kind == "sys" ? std::size(kSysRead) : kind == "game" ? std::size(kGameRead)
                                                                                : std::size(kHeroRead);
  for (int i = 0; i < count; ++i) {
    const std::string text = parsed.entries[i];
    if (IsRead(read, readCount, table.language, i) && text.empty())
      problems.push_back(Where(table, i) + "is empty, but the game shows it");
    std::string list, bad;
    if (!Conversions(text, list, bad)) {
      problems.push_back(Where(table, i) + "\"" + bad + "\" is not a conversion (write the full-width ％)");
    } else {
      // Values are taken strictly in order; an entry may use fewer than it is given.
      const auto found = expected.find({kind, i});
      const std::string want = found == expected.end() ? "" : found->second;
      // The found list must be a whole-word prefix of the expected one: with "%d %s" expected, "",
      // "%d" and "%d %s" pass while "%s" fails. An entry absent from the TSV expects "", so any
      // conversion in it is reported.
      const bool prefix = want.compare(0, list.size(), list) == 0 && (list.size() == want.size() || list.empty() ||
                                                                      want[list.size()] == ' ');
      if (!prefix)
        problems.push_back(Where(table, i) + "conversions \"" + list + "\", the game passes \"" + want + "\"");
    }
    CheckMarkup(table, i, text, problems);
    if (!fonts) continue;
    // Every character but line break and space needs a nonzero advance in both fonts, whichever
    // font draws the entry; each occurrence of a missing glyph gives its own report.
    for (const char* p = text.c_str(); *p != 0;) {
      int code = 0;
      const int length = GlyphCodeAt(p, &code);
      if (code != '\n' && code != ' ' && (fonts->text[0].advance[code] == 0 || fonts->text[1].advance[code] == 0)) {
        std::string utf8;
        SjisToUtf8(std::string_view(p, static_cast<size_t>(length)), utf8);
        problems.push_back(Where(table, i) + "\"" + utf8 + "\" has no glyph in the fonts");
      }
      p += length;
    }
  }
  // The shape checks run even without fonts; only the glyph and width checks need them.
  if (kind == "game") CheckShapes(table, parsed, problems);
  if (!fonts || kind != "game") return;
  for (const auto& rule : kGameWidths) {
    if (rule.language != kAny && rule.language != table.language) continue;
    for (int i = rule.first; i <= rule.last && i < count; ++i) {
      const auto widths = LineWidths(parsed.entries[i], fonts->text[rule.font]);
      if (static_cast<int>(widths.size()) > rule.maxLines)
        problems.push_back(Where(table, i) + std::to_string(widths.size()) + " lines, room for " +
                           std::to_string(rule.maxLines));
      for (size_t line = 0; line < widths.size(); ++line)
        if (widths[line] > rule.maxWidth)
          problems.push_back(Where(table, i) + "line " + std::to_string(line + 1) + " is " +
                             std::to_string(widths[line]) + " px wide in font " + std::to_string(rule.font) +
                             ", room for " + std::to_string(rule.maxWidth));
    }
  }
}

// Missing tables are reported one by one; a missing or unreadable TSV is reported and ends the
// check.
void Run(const DataFileSet& files, const std::filesystem::path& assets, std::vector<std::string>& problems) {
  if (files.count("DATA3\\eng.txt") == 0) return;  // the texts are not in this tree yet
  ExpectedConversions expected;
  if (!LoadExpected(assets / "text" / "expected-conversions.tsv", expected, problems)) return;
  const auto fonts = std::make_unique<Fonts>();
  bool haveFonts = true;
  // Both font files must be present and both set-ups must return 0; if either fails, every table
  // is checked without glyphs and widths.
  for (int f = 0; f < 2; ++f) {
    const auto pff = files.find(f == 0 ? "DATA\\pf_TAKE3.pff" : "DATA\\pf_TAKE4.pff");
    haveFonts = haveFonts && pff != files.end() &&
                SetUpTextFont(fonts->text[f], pff->second.data(), pff->second.size()) == 0;
  }
  // Keyed by path; a missing table keeps the default 0, so a missing jp.txt also shows up as a
  // count mismatch against eng.txt.
  std::map<std::string, int> counts;
  for (const auto& table : kTables) {
    const auto file = files.find(table.path);
    if (file == files.end()) {
      problems.push_back(std::string(table.path) + " is missing");
      continue;
    }
    CheckEncoding(table, file->second, problems);
    // CheckTable runs even after CheckEncoding reported a problem, so one file may report both.
    CheckTable(table, file->second, expected, haveFonts ? fonts.get() : nullptr, problems, counts[table.path]);
  }
  if (counts["DATA3\\eng.txt"] != counts["DATA3\\jp.txt"])
    problems.push_back("eng.txt and jp.txt hold different numbers of entries (" +
                       std::to_string(counts["DATA3\\eng.txt"]) + " and " + std::to_string(counts["DATA3\\jp.txt"]) +
                       ")");
}

// Registration happens during static initialisation; the value itself is not read.
const bool registered = RegisterCheck({"texts", Run});

}  // namespace
