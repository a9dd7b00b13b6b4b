// JSON strings for the tool's output: UTF-8 text escaped, and Shift-JIS game
// text turned into UTF-8 first.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/sjis.h"

inline void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20 || u == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

inline std::string JsonString(std::string_view utf8) {
  std::string out;
  AppendJsonString(out, utf8);
  return out;
}

// Shift-JIS to UTF-8, character by character where the whole text does not
// convert, so a stray byte shows as U+FFFD instead of losing the text.
inline std::string SjisToUtf8Lossy(std::string_view sjis) {
  std::string out;
  if (SjisToUtf8(sjis, out)) return out;
  out.clear();
  const std::string terminated(sjis);
  for (const char* p = terminated.c_str(); *p; p = SjisNext(p)) {
    std::string one;
    out += SjisToUtf8(std::string_view(p, static_cast<size_t>(SjisCharLength(p))), one) ? one : "\xEF\xBF\xBD";
  }
  return out;
}
