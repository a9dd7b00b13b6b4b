#include "tools/databuild/table_entries.h"

#include <cctype>

#include "text/sjis.h"

namespace {

// The number of a "; 179 roster row 0" comment, or -1.
int AnnouncedNumber(const std::string& comment) {
  size_t at = 1;
  while (at < comment.size() && comment[at] == ' ') ++at;
  if (at >= comment.size() || !std::isdigit(static_cast<unsigned char>(comment[at]))) return -1;
  int number = 0;
  while (at < comment.size() && std::isdigit(static_cast<unsigned char>(comment[at])) && number < 100000)
    number = number * 10 + (comment[at++] - '0');
  return number;
}

std::string Unescape(const std::string& line) {
  std::string out;
  for (const char* p = line.c_str(); *p != 0;) {
    if (p[0] == '\\' && p[1] == 'n') {
      out.push_back('\n');
      p += 2;
      continue;
    }
    const int length = SjisCharLength(p);
    out.append(p, static_cast<size_t>(length));
    p += length;
  }
  return out;
}

}  // namespace

TableEntries SplitTable(const std::vector<uint8_t>& bytes) {
  TableEntries table;
  const std::string text(bytes.begin(), bytes.end());
  int pending = -1;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\r', start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!line.empty() && line[0] == ';') {
      pending = AnnouncedNumber(line);
    } else {
      table.entries.push_back(Unescape(line));
      table.announced.push_back(pending);
      pending = -1;
    }
    if (last) break;
    start = end + 2;  // the byte after a carriage return is skipped whatever it is
    if (start > text.size()) {
      table.entries.emplace_back();
      table.announced.push_back(-1);
      break;
    }
  }
  return table;
}
