/*
 * Keeps the edited line as Shift-JIS bytes plus a parallel list of each character's byte count, so
 * a caret counted in characters finds its byte offset by summing that list. Typed UTF-8 is split
 * into characters, and each is converted alone through one shared iconv converter. Insert,
 * Backspace and Delete change the bytes and the counts together, and the composition turns its
 * character positions into byte offsets as it converts.
 */
#include "platform/text_entry_line.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {
// Byte length of the UTF-8 character starting with `lead` (1 for a stray byte,
// which then fails conversion on its own).
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF8) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Control characters never enter the line.
bool IsControl(const char* utf8, size_t count) {
  return count == 1 && (static_cast<unsigned char>(utf8[0]) < 0x20 || utf8[0] == 0x7F);
}

// Calls fn(shiftJisBytes, count) for each character of utf8 (count 0: no
// Shift-JIS form).
template <class Fn>
void ForEachCharacter(const char* utf8, Fn&& fn) {
  const size_t n = std::strlen(utf8);
  for (size_t i = 0; i < n;) {
    // The count is cut to the bytes left, so a character cut short at the end is converted from
    // what is there and then refused.
    const size_t count = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), n - i);
    char sjis[2];
    const int bytes = IsControl(utf8 + i, count) ? 0 : Utf8CharToShiftJis(utf8 + i, count, sjis);
    fn(sjis, bytes);
    i += count;
  }
}
}  // namespace

int Utf8CharToShiftJis(const char* utf8, size_t count, char out[2]) {
  static iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
  // Resets the converter's state before each character, so an earlier failed conversion leaves
  // nothing behind.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char in[4];
  if (count == 0 || count > sizeof in) return 0;
  std::memcpy(in, utf8, count);
  char* inPtr = in;
  size_t inLeft = count;
  char* outPtr = out;
  size_t outLeft = 2;
  if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
      inLeft != 0)
    return 0;
  return static_cast<int>(2 - outLeft);
}

int TextEntryLine::Insert(const char* utf8) {
  int refused = 0;
  ForEachCharacter(utf8, [&](const char* sjis, int bytes) {
    // A refused character does not end the walk: with 4 of 5 bytes used, a two-byte character is
    // refused but a later one-byte character still fits.
    if (bytes == 0 || text_.size() + bytes > maxBytes_) {
      ++refused;
      return;
    }
    text_.insert(CaretByte(), sjis, static_cast<size_t>(bytes));
    charBytes_.insert(charBytes_.begin() + static_cast<std::ptrdiff_t>(caret_), static_cast<size_t>(bytes));
    ++caret_;
  });
  return refused;
}

size_t TextEntryLine::CaretByte() const {
  // Sums the counts before the caret: counts {1, 2, 2} with caret 2 give byte 3.
  return std::accumulate(charBytes_.begin(), charBytes_.begin() + static_cast<std::ptrdiff_t>(caret_), size_t{0});
}

void TextEntryLine::Backspace() {
  if (caret_ == 0) return;
  --caret_;
  Delete();
}

void TextEntryLine::Delete() {
  if (caret_ >= charBytes_.size()) return;
  text_.erase(CaretByte(), charBytes_[caret_]);
  charBytes_.erase(charBytes_.begin() + static_cast<std::ptrdiff_t>(caret_));
}

void TextEntryLine::MoveCaret(int characters) {
  // Widened before adding, so a large negative move clamps to 0 instead of wrapping.
  const long long to = static_cast<long long>(caret_) + characters;
  caret_ = static_cast<size_t>(std::clamp<long long>(to, 0, static_cast<long long>(charBytes_.size())));
}

void TextComposition::Set(const char* utf8, int cursor, int selectionLength) {
  shiftJis_.clear();
  cursorByte_ = clauseStart_ = clauseEnd_ = 0;
  const int clauseEnd = cursor + std::max(selectionLength, 0);
  int index = 0;
  ForEachCharacter(utf8, [&](const char* sjis, int bytes) {
    if (index == cursor) cursorByte_ = clauseStart_ = shiftJis_.size();
    // One '?' byte stands for an unconvertible character, so later offsets stay in step with the
    // characters.
    if (bytes == 0)
      shiftJis_ += '?';
    else
      shiftJis_.append(sjis, static_cast<size_t>(bytes));
    if (++index == clauseEnd) clauseEnd_ = shiftJis_.size();
  });
  // A cursor at or past the end of the text, including any cursor in an empty text, lands after
  // the last byte.
  if (cursor >= index) cursorByte_ = clauseStart_ = shiftJis_.size();
  if (clauseEnd >= index || clauseEnd_ < clauseStart_) clauseEnd_ = shiftJis_.size();
  if (selectionLength <= 0) clauseEnd_ = clauseStart_;
}
