/*
 * Splits a built text table at carriage returns and, for each line that is not a ';' comment,
 * records the number announced by the comment line directly above it, or -1 when there is none. A
 * comment line only sets a pending number. Any other line, including an empty one, takes that
 * number and resets it, so of two comments in a row only the second counts.
 */
#include "tools/databuild/table_entries.h"

#include <cctype>
#include <string>

namespace {

// The number of a "; 179 roster row 0" comment, or -1.
int AnnouncedNumber(const std::string& comment) {
  // Index 0 holds the ';' itself, so the scan starts after it and skips the spaces that follow.
  size_t at = 1;
  while (at < comment.size() && comment[at] == ' ') ++at;
  if (at >= comment.size() || !std::isdigit(static_cast<unsigned char>(comment[at]))) return -1;
  int number = 0;
  // The cap keeps the number from overflowing on a long digit run: "; 1234567" stops at 123456,
  // while "; 179 roster" gives 179.
  while (at < comment.size() && std::isdigit(static_cast<unsigned char>(comment[at])) && number < 100000)
    number = number * 10 + (comment[at++] - '0');
  return number;
}

}  // namespace

std::vector<int> AnnouncedEntryNumbers(const std::vector<uint8_t>& bytes) {
  std::vector<int> announced;
  const std::string text(bytes.begin(), bytes.end());
  int pending = -1;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\r', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (!line.empty() && line[0] == ';') {
      pending = AnnouncedNumber(line);
    } else {
      announced.push_back(pending);
      pending = -1;
    }
    // Skips the carriage return and the byte after it, so each line ending is taken as two bytes.
    start = end + 2;  // a carriage return and the byte after it
  }
  return announced;
}
