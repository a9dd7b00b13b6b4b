// Any Shift-JIS text with colour markup, formatted by FormatText (the text is
// its own format, with a text and a number), then drawn wrapped and aligned
// onto a small surface with a font whose sheet holds only part of the
// character codes. Lone lead bytes before the terminator, "$" at the end and
// codes past the sheet must neither read past the text nor draw outside the
// surface (AddressSanitizer watches both).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/image_encode.h"
#include "text/font.h"
#include "text/format_text.h"
#include "text/text_layout.h"

namespace {
constexpr int kW = 96, kH = 48;
constexpr int kSheetRows = 1500, kSheetColumns = 2;  // codes below 3000 have a glyph box

// Cell r holds grid row r: for each column a glyph box whose top row is inked.
TextFont& Font() {
  static TextFont font;
  static const bool ready = [] {
    V12Builder builder;
    V12Palette palette{};
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i / 3);
    builder.AddPalette(palette);
    std::string error;
    IndexedPicture cell{20 * kSheetColumns, 20, std::vector<uint8_t>(20 * kSheetColumns * 20, 255),
                        std::vector<uint8_t>(20 * kSheetColumns * 20, 0)};
    for (int x = 0; x < cell.width; x += 2) cell.opaque[x] = 1;
    for (int row = 0; row < kSheetRows; ++row)
      if (builder.AddCell(cell, 0, error) < 0) __builtin_trap();
    if (LoadV12Bytes(builder.Finish(), font.sheet, "fuzz font") != 0) __builtin_trap();
    std::vector<uint8_t> pff(kPffSize);
    for (int code = 0; code < kPffSize; ++code) pff[code] = static_cast<uint8_t>(code % 23);
    if (SetUpTextFont(font, pff.data(), pff.size()) != 0) __builtin_trap();
    BuildFontTints(font);
    return true;
  }();
  (void)ready;
  return font;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 512) return 0;  // messages and table entries are short
  TextFont& font = Font();
  const int maxWidth = data[0] % 128;
  const int x = static_cast<int8_t>(data[1]) % 32, y = static_cast<int8_t>(data[2]) % 32;
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);  // cut at any 0 byte

  char formatted[160];
  FormatText(formatted, sizeof formatted, text.c_str(), text.c_str(), -x * 1000003);

  static Pixel pixels[kW * kH];
  const Surface dst{pixels, 0, 0, kW, kH, 2 * kW};
  const Surface clip{nullptr, 2, 3, kW - 6, kH - 5, 0};
  font.colourIndex = -1;
  SetFontPalette(font, FontTint(font, 8));
  DrawTextWrapped(font, dst, clip, x, y, maxWidth, formatted, 0);
  DrawTextWrapped(font, dst, clip, x, y, maxWidth, text.c_str(), data[0] & 1 ? 9 : 0);
  for (int align : {kAlignLeft, kAlignCentre, kAlignRight})
    DrawText(font, dst, clip, kW / 2 + x, y, text.c_str(), align, 0, align == kAlignRight);
  int lines = 0;
  MeasureBlock(font, formatted, &lines);
  return 0;
}
