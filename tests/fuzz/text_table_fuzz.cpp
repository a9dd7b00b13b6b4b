// Parses arbitrary bytes as a string table, then uses every entry the way
// the game does: as a format for FormatText (with a text and a number), and
// as text to measure. Nothing may be read past the input or the entries, nor
// written past the formatting buffer.
#include <cstddef>
#include <cstdint>

#include "platform/sjis.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TextTable table;
  if (ParseTextTable(table, reinterpret_cast<const char*>(data), size) != 0) return 0;
  static TextFont font;  // no sheet: measuring only
  for (int i = -1; i <= table.count; ++i) {
    const char* entry = GetText(table, i);
    char out[64];
    FormatText(out, sizeof out, entry, entry, i);
    int lines = 0;
    MeasureBlock(font, entry, &lines);
    MeasureLine(font, out);
    SjisFitLength(entry, 10);
  }
  return 0;
}
