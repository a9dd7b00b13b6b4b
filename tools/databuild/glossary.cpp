/*
 * Reads glossary.txt lines into terms and scans texts for each term's avoided words. A hit is
 * dropped if it lies inside one of the term's own forms or if the text is named among the term's
 * exceptions. English matching is done on lowercased bytes and whole words; Japanese matching is
 * done on raw bytes.
 */
#include "tools/databuild/glossary.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

// Only spaces are stripped, not tabs. A string made only of spaces becomes "".
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> Split(const std::string& s, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, separator)) parts.push_back(Trim(part));
  // getline drops a trailing empty field, so it is added back here. "a|b|c|" gives four columns
  // with the last one empty, while "a|b|c" gives three. An empty string gives no parts.
  if (!s.empty() && s.back() == separator) parts.push_back("");
  return parts;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Start offsets of word in text (whole words only when whole is set).
std::vector<size_t> Occurrences(const std::string& text, const std::string& word, bool whole) {
  std::vector<size_t> found;
  if (word.empty()) return found;
  // The search resumes one byte after each hit, so overlapping hits count: "aa" is found at
  // offsets 0 and 1 in "aaa".
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    // For whole words, a hit with a word byte just before or after it is skipped. For example,
    // "dig" inside "digger" is not reported.
    if (whole && ((at > 0 && IsWordByte(text[at - 1])) || (end < text.size() && IsWordByte(text[end])))) continue;
    found.push_back(at);
  }
  return found;
}

}  // namespace

bool ParseGlossary(const std::string& text, std::vector<GlossaryTerm>& terms, std::string& error) {
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Blank lines and lines starting with ';' are skipped but still counted, so the line numbers
    // in errors match the file.
    if (line.empty() || line[0] == ';') continue;
    const std::vector<std::string> columns = Split(line, '|');
    const std::string where = "glossary.txt:" + std::to_string(number) + ": ";
    if (columns.size() != 4 || columns[0].empty() || columns[1].empty()) {
      error = where + "needs English | Japanese | avoided words | exceptions";
      return false;
    }
    GlossaryTerm term;
    term.english = Split(columns[0], '/');
    term.japanese = Split(columns[1], '/');
    for (const std::string& tagged : Split(columns[2], ',')) {
      if (tagged.empty()) continue;
      const bool english = tagged.rfind("en:", 0) == 0;
      // A tag needs the "en:" or "ja:" prefix and at least one byte after it, so a bare "en:" is
      // rejected. English words are stored lowercased to match the lowered text in CheckGlossary.
      if ((!english && tagged.rfind("ja:", 0) != 0) || tagged.size() == 3) {
        error = where + "\"" + tagged + "\" must be en:word or ja:word";
        return false;
      }
      term.avoided.push_back({english ? GlossaryLanguage::kEnglish : GlossaryLanguage::kJapanese,
                              english ? Lower(tagged.substr(3)) : tagged.substr(3)});
    }
    for (const std::string& name : Split(columns[3], ','))
      if (!name.empty()) term.exceptions.push_back(name);
    terms.push_back(std::move(term));
  }
  return true;
}

void CheckGlossary(const std::vector<GlossaryTerm>& terms, const std::string& where, const std::string& name,
                   GlossaryLanguage language, const std::string& utf8, std::vector<std::string>& problems) {
  const bool english = language == GlossaryLanguage::kEnglish;
  const std::string text = english ? Lower(utf8) : utf8;
  for (const GlossaryTerm& term : terms) {
    // An exception must equal the text's name exactly.
    if (std::find(term.exceptions.begin(), term.exceptions.end(), name) != term.exceptions.end()) continue;
    const std::vector<std::string>& forms = english ? term.english : term.japanese;
    for (const auto& avoided : term.avoided) {
      if (avoided.language != language) continue;
      for (const size_t at : Occurrences(text, avoided.word, english)) {
        // The hit is excused if some occurrence of a form covers all of it. For example, the
        // avoided word "dig" at offset 4 lies inside the form "the dig site" found at offset 0.
        const bool insideForm = std::any_of(forms.begin(), forms.end(), [&](const std::string& form) {
          const std::string f = english ? Lower(form) : form;
          for (const size_t start : Occurrences(text, f, false))
            if (start <= at && at + avoided.word.size() <= start + f.size()) return true;
          return false;
        });
        if (insideForm) continue;
        // The offsets come from the lowered text, but tolower maps byte to byte, so they index
        // utf8 correctly. forms[0] and term.english[0] exist because the parser rejects empty
        // first and second columns.
        problems.push_back(where + "\"" + utf8.substr(at, avoided.word.size()) + "\" stands for " + term.english[0] +
                           ": write \"" + forms[0] + "\" (assets/text/glossary.txt)");
        // Each avoided word is reported at most once per text.
        break;
      }
    }
  }
}
