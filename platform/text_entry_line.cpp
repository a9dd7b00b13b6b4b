#include "platform/text_entry_line.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>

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
}  // namespace

int Utf8CharToShiftJis(const char* utf8, size_t count, char out[2]) {
  static iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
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
  const size_t n = std::strlen(utf8);
  for (size_t i = 0; i < n;) {
    const size_t count = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), n - i);
    char sjis[2];
    const int bytes = IsControl(utf8 + i, count) ? 0 : Utf8CharToShiftJis(utf8 + i, count, sjis);
    if (bytes == 0 || text_.size() + bytes > maxBytes_) {
      ++refused;
    } else {
      text_.append(sjis, bytes);
      charBytes_.push_back(bytes);
    }
    i += count;
  }
  return refused;
}

void TextEntryLine::Backspace() {
  if (charBytes_.empty()) return;
  text_.resize(text_.size() - charBytes_.back());
  charBytes_.pop_back();
}
