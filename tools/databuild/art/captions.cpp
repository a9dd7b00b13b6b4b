/*
 * Reads the "id | English | Japanese" caption table and answers Caption(id) from the
 * CaptionLanguage object constructed most recently. The constructor parses the file and publishes
 * itself through a file-wide pointer, which the destructor clears. Caption searches that object's
 * entries and records the first failure in it, and ok() later reports that failure.
 */
#include "tools/databuild/art/captions.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

CaptionLanguage* g_current = nullptr;

std::string Trim(const std::string& s) {
  // Only the space character is trimmed, and a string of nothing but spaces gives "".
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool ParseCaptions(const std::string& text, std::vector<CaptionEntry>& entries, std::string& error) {
  std::istringstream in(text);
  std::string line;
  // number counts every line, blank and comment lines included, so a message names the line as it
  // stands in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == ';') continue;
    const std::string where = std::string(kCaptionSource) + ":" + std::to_string(number) + ": ";
    const size_t a = line.find('|');
    const size_t b = a == std::string::npos ? a : line.find('|', a + 1);
    // Exactly two bars are needed; none, one, or three or more all fail.
    if (b == std::string::npos || line.find('|', b + 1) != std::string::npos) {
      error = where + "needs id | English | Japanese";
      return false;
    }
    CaptionEntry entry{Trim(line.substr(0, a)), Trim(line.substr(a + 1, b - a - 1)), Trim(line.substr(b + 1))};
    if (entry.id.empty() || entry.english.empty() || entry.japanese.empty()) {
      error = where + "needs id | English | Japanese";
      return false;
    }
    // The linear search also covers entries that were in the vector before this call. On failure,
    // lines parsed earlier stay in entries.
    for (const CaptionEntry& e : entries)
      if (e.id == entry.id) {
        error = where + "the id " + entry.id + " is used twice";
        return false;
      }
    entries.push_back(std::move(entry));
  }
  return true;
}

bool ReadCaptions(const std::filesystem::path& assets, std::vector<CaptionEntry>& entries, std::string& error) {
  std::ifstream file(assets / kCaptionSource, std::ios::binary);
  if (!file) {
    error = "cannot read " + (assets / kCaptionSource).string();
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return ParseCaptions(text, entries, error);
}

CaptionLanguage::CaptionLanguage(const std::filesystem::path& assets, int language) : language_(language) {
  // Failure is not reported here. It stays in error_ for ok(), and lookups then give "?id".
  ReadCaptions(assets, entries_, error_);
  g_current = this;
}

CaptionLanguage::~CaptionLanguage() { g_current = nullptr; }

bool CaptionLanguage::ok(std::string& error) const {
  if (error_.empty()) return true;
  error = error_;
  return false;
}

std::string Caption(const char* id) {
  if (!g_current) return std::string("?") + id;
  for (const CaptionEntry& e : g_current->entries_)
    if (e.id == id) return g_current->language_ == kLanguageJapanese ? e.japanese : e.english;
  // Only the first problem is kept, so a read error is not replaced by the unknown ids that follow
  // from it.
  if (g_current->error_.empty()) g_current->error_ = std::string(kCaptionSource) + " has no caption " + id;
  return std::string("?") + id;
}
