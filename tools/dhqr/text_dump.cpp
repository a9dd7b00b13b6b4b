// dhqr-tool text dump: a string table's entries, parsed exactly as the game
// loads them, as one JSON array of UTF-8 strings.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "text/text_table.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/input_file.h"

namespace {

// Shift-JIS to UTF-8, character by character where the whole entry does not
// convert, so a stray byte shows as U+FFFD instead of losing the entry.
std::string ToUtf8(const char* sjis) {
  std::string out;
  if (SjisToUtf8(sjis, out)) return out;
  out.clear();
  for (const char* p = sjis; *p; p = SjisNext(p)) {
    std::string one;
    out += SjisToUtf8(std::string_view(p, static_cast<size_t>(SjisCharLength(p))), one) ? one : "\xEF\xBF\xBD";
  }
  return out;
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

int Run(int argc, char** argv) {
  if (argc != 2) return DhqrUsage();
  std::vector<uint8_t> bytes;
  if (ReadInputFile(argv[1], &bytes) != 0) return kDhqrExitFailure;
  TextTable table;
  if (ParseTextTable(table, reinterpret_cast<const char*>(bytes.data()), bytes.size()) != 0)
    return DhqrFail("out of memory parsing %s", argv[1]);
  std::string json = "[";
  for (int i = 0; i < table.count; ++i) json += (i ? ",\n  " : "\n  ") + JsonString(ToUtf8(GetText(table, i)));
  json += table.count ? "\n]\n" : "]\n";
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}

DhqrRegistrar reg({"text dump", "FILE|A.LE7:PATH", "a string table's entries as a JSON array of UTF-8 strings", Run});

}  // namespace
