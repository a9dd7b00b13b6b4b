// Every text the player reads, checked against the glossary: the text
// tables, the captions drawn into the art (assets/art/captions.txt), and the
// package texts (desktop entry and metainfo, in packaging/ beside assets/).
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "platform/sjis.h"
#include "text/text_table.h"
#include "tools/databuild/art/captions.h"
#include "tools/databuild/glossary.h"
#include "tools/databuild/generator.h"

namespace {

// One built text table, with the languages its entries are checked in.
struct Table {
  const char* path;
  const char* name;  // how the glossary's exceptions name its entries
  bool japanese;
  bool english;
};

constexpr Table kTables[] = {
    {"DATA\\sys.txt", "sys", true, true},  // each message in both languages
    {"DATA3\\eng.txt", "eng", false, true},
    {"DATA3\\jp.txt", "jp", true, false},
    {"DATA3\\hero_data.txt", "hero", true, false},
};

bool ReadFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

void CheckTable(const std::vector<GlossaryTerm>& terms, const Table& table, const std::vector<uint8_t>& bytes,
                std::vector<std::string>& problems) {
  TextTable parsed;
  // A table that does not parse is skipped and adds no problem of its own.
  if (ParseTextTable(parsed, reinterpret_cast<const char*>(bytes.data()), bytes.size()) != 0) return;
  for (int i = 0; i < parsed.count; ++i) {
    std::string utf8;
    if (!SjisToUtf8(parsed.entries[i], utf8)) continue;  // the text check reports it
    // Entry 12 of DATA3\eng.txt is reported as "DATA3\eng.txt entry 12: " and looked up as eng:12.
    const std::string where = std::string(table.path) + " entry " + std::to_string(i) + ": ";
    const std::string name = std::string(table.name) + ":" + std::to_string(i);
    if (table.english) CheckGlossary(terms, where, name, GlossaryLanguage::kEnglish, utf8, problems);
    if (table.japanese) CheckGlossary(terms, where, name, GlossaryLanguage::kJapanese, utf8, problems);
  }
}

// The desktop entry's shown keys (Keywords list search words on purpose,
// variants included); "[ja]" marks the Japanese ones.
void CheckDesktopEntry(const std::vector<GlossaryTerm>& terms, const std::filesystem::path& path,
                       std::vector<std::string>& problems) {
  std::string text;
  if (!ReadFile(path, text)) return;
  // Group 2 is the optional [ja] marker and group 3 the value. Lines such as Keywords= or
  // Name[de]= do not match and are not checked.
  static const std::regex shown(R"(^(Name|GenericName|Comment)(\[ja\])?=(.*)$)");
  std::istringstream in(text);
  std::string line;
  // number counts getline calls from 1, so it equals the line's number in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch m;
    if (!std::regex_match(line, m, shown)) continue;
    CheckGlossary(terms, path.filename().string() + ":" + std::to_string(number) + ": ", "desktop",
                  m[2].matched ? GlossaryLanguage::kJapanese : GlossaryLanguage::kEnglish, m[3].str(), problems);
  }
}

// The metainfo's name, summary and paragraphs; xml:lang="ja" marks the Japanese ones.
void CheckMetainfo(const std::vector<GlossaryTerm>& terms, const std::filesystem::path& path,
                   std::vector<std::string>& problems) {
  std::string text;
  if (!ReadFile(path, text)) return;
  // The backreference makes the closing tag match the opening one. An element with other
  // attributes, another xml:lang, or a '<' in its text does not match and goes unchecked.
  static const std::regex element(R"(<(name|summary|p)( xml:lang="ja")?>([^<]*)</\1>)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), element); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    // Problems name the file and the element, not a line.
    CheckGlossary(terms, path.filename().string() + " <" + m[1].str() + ">: ", "metainfo",
                  m[2].matched ? GlossaryLanguage::kJapanese : GlossaryLanguage::kEnglish, m[3].str(), problems);
  }
}

// Checks run in order: the tables, then the captions, then the packaging texts, each adding to
// problems.
void Run(const DataFileSet& files, const std::filesystem::path& assets, std::vector<std::string>& problems) {
  std::string source;
  if (!ReadFile(assets / "text" / "glossary.txt", source)) return;  // no glossary in this tree yet
  std::vector<GlossaryTerm> terms;
  std::string error;
  // A glossary that does not parse stops every check here, with that one problem.
  if (!ParseGlossary(source, terms, error)) {
    problems.push_back(error);
    return;
  }
  for (const Table& table : kTables) {
    // Tables not in the built set are skipped.
    const auto file = files.find(table.path);
    if (file != files.end()) CheckTable(terms, table, file->second, problems);
  }
  std::vector<CaptionEntry> captions;
  // When the captions cannot be read, their check is left out without a problem.
  if (ReadCaptions(assets, captions, error)) {
    for (const CaptionEntry& caption : captions) {
      const std::string where = std::string(kCaptionSource) + " " + caption.id + ": ";
      CheckGlossary(terms, where, "caption", GlossaryLanguage::kEnglish, caption.english, problems);
      CheckGlossary(terms, where, "caption", GlossaryLanguage::kJapanese, caption.japanese, problems);
    }
  }
  // The packaging folder is looked for beside assets. A file missing there is skipped because
  // ReadFile returns false.
  const std::filesystem::path packaging = assets.parent_path() / "packaging";
  CheckDesktopEntry(terms, packaging / "org.dreadhallow.DreadhallowQR.desktop", problems);
  CheckMetainfo(terms, packaging / "org.dreadhallow.DreadhallowQR.metainfo.xml", problems);
}

// Registers the check during static initialisation; the flag only gives the call a place to run.
const bool registered = RegisterCheck({"glossary", Run});

}  // namespace
