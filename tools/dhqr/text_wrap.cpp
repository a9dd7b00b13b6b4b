// dhqr-tool text wrap: where the game's wrapping breaks a UTF-8 text in one
// of an archive's fonts, as a JSON array of the lines (markup kept).
#include <cstdio>
#include <string>

#include "text/font.h"
#include "text/line_breaking.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/json_text.h"
#include "tools/dhqr/text_input.h"

namespace {

// argv[1] is the archive and argv[2] the text. Options follow in pairs from argv[3], and a later
// one overrides an earlier one. A width of 0 means --width never came, since its range starts at
// 1.
int Run(int argc, char** argv) {
  if (argc < 3) return DhqrUsage();
  int width = 0, font = 0;
  for (int i = 3; i < argc; i += 2) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return DhqrUsage();
    const bool ok = flag == "--width"  ? ParseBoundedInt(argv[i + 1], 1, 4000, width)
                    : flag == "--font" ? ParseBoundedInt(argv[i + 1], 0, 1, font)
                                       : false;
    if (!ok) return DhqrUsage();
  }
  if (width == 0) return DhqrUsage();
  std::string text;
  if (!TypedTextToSjis(argv[2], text)) return DhqrFail("the text has characters with no Shift-JIS form");
  if (const int failed = LoadFontsFromArchive(argv[1])) return failed;

  std::string json = "[";
  const char* p = text.c_str();
  // At least one line is emitted, even for empty text. Each line is the text from p up to
  // line.end, and the loop stops on the line that ends the text.
  for (bool first = true;; first = false) {
    const WrappedLine line = WrapLine(TextFonts[font], p, width);
    if (!first) json += ", ";
    AppendJsonString(json, SjisToUtf8Lossy(std::string_view(p, static_cast<size_t>(line.end - p))));
    if (EndsText(line)) break;
    // The next line starts at line.next, so any characters between end and next appear in no line.
    p = line.next;
  }
  json += "]\n";
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}

DhqrRegistrar reg({"text wrap", "A.LE7 TEXT --width W [--font 0|1]",
                   "the lines the game's wrapping makes of a UTF-8 text, as a JSON array", Run,
                   "  Lines stay narrower than W pixels in TextFont 0 (the default) or 1, broken\n"
                   "  as DrawTextWrapped breaks them; \"\\n\" in TEXT is a line break.\n"});

}  // namespace
