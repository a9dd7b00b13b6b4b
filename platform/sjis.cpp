/*
 * Converts between CP932 Shift-JIS and UTF-8 through iconv. Convert sizes one buffer up front,
 * converts in a single call and flushes; ConvertInto copies the result into a caller's buffer with
 * a terminating zero. SjisFitLength counts bytes whole characters at a time.
 */
#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

bool Convert(const char* to, const char* from, std::string_view in, std::string& out) {
  out.clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // CP932 never needs more than 3 UTF-8 bytes per input byte, nor more than
  // 2 Shift-JIS bytes per UTF-8 byte; size once and convert in one call.
  std::string buffer(in.size() * 3 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = buffer.data();
  size_t dstLeft = buffer.size();
  // The null-input call flushes pending state; either call failing, by a bad sequence or a full
  // buffer, fails the whole conversion and leaves out empty.
  bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1) &&
            iconv(cd, nullptr, nullptr, &dst, &dstLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok) return false;
  // dstLeft is the unused tail, so this keeps only the bytes written.
  buffer.resize(buffer.size() - dstLeft);
  out = std::move(buffer);
  return true;
}

int ConvertInto(const char* to, const char* from, const char* in, char* out, int outSize) {
  // Returns the byte count without the terminator, or -1, in which case out holds an empty string.
  if (outSize <= 0) return -1;
  out[0] = 0;
  std::string result;
  // Room is needed for the terminator too: 5 result bytes need outSize of at least 6.
  if (!Convert(to, from, in, result) || result.size() + 1 > static_cast<size_t>(outSize)) return -1;
  std::memcpy(out, result.data(), result.size());
  out[result.size()] = 0;
  return static_cast<int>(result.size());
}

}  // namespace

// Stops before any character that would pass maxBytes, so a two-byte character is never split.
// Example: a one-byte then a two-byte character with maxBytes 2 gives 1.
int SjisFitLength(const char* text, int maxBytes) {
  int length = 0;
  while (text[length] != 0) {
    const int step = SjisCharLength(text + length);
    if (length + step > maxBytes) break;
    length += step;
  }
  return length;
}

bool SjisToUtf8(std::string_view sjis, std::string& out) { return Convert("UTF-8", "CP932", sjis, out); }
bool Utf8ToSjis(std::string_view utf8, std::string& out) { return Convert("CP932", "UTF-8", utf8, out); }

int SjisToUtf8(const char* sjis, char* out, int outSize) { return ConvertInto("UTF-8", "CP932", sjis, out, outSize); }
int Utf8ToSjis(const char* utf8, char* out, int outSize) { return ConvertInto("CP932", "UTF-8", utf8, out, outSize); }
