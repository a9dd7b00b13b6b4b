#include "shell/text_entry_font.h"

#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "text/font.h"

namespace {
TextFont& EntryFont() { return TextFonts[1]; }

bool GameFontLoaded() { return EntryFont().sheet.size != 0 && EntryFont().sheet.palettes555.size() >= 256; }

// Glyph by glyph rather than through the text layout: a typed "$1" is two
// characters, not colour markup. A null target only measures.
int Letter(const Surface& target, int x, int y, const char* text, int bytes) {
  TextFont& font = EntryFont();
  const std::string line(text, static_cast<size_t>(bytes));  // the glyph reader wants a terminator
  int pen = x;
  for (const char* p = line.c_str(); *p; ++p) {
    p += DrawGlyph(font, target, target, pen, y, p);
    pen += font.lastAdvance;
  }
  return pen - x;
}

int LineHeight() { return GameFontLoaded() ? EntryFont().lineHeight : KitTextLineHeight(); }

int Width(const char* text, int bytes) {
  if (!GameFontLoaded()) return KitTextWidth(text, bytes, 0);
  return Letter(Surface{nullptr, 0, 0, kScreenWidth, kScreenHeight, 0}, 0, 0, text, bytes);
}

void Draw(uint16_t* pixels, int width, int height, int x, int y, const char* text, int bytes, uint32_t colour) {
  if (!GameFontLoaded()) {
    const std::string line(text, static_cast<size_t>(bytes));
    KitDrawTextInto(pixels, width, height, x, y, line.c_str(), colour);
    return;
  }
  // In the font's own colour, whatever markup left it in; the screen's colour
  // comes back afterwards.
  TextFont& font = EntryFont();
  Pixel live[256];
  std::memcpy(live, font.sheet.palettes555.data(), sizeof live);
  SetFontPalette(font, font.defaultPalettes);
  Letter(Surface{pixels, 0, 0, width, height, width * 2}, x, y, text, bytes);
  std::memcpy(font.sheet.palettes555.data(), live, sizeof live);
}

constexpr KitTextPainter kPainter{LineHeight, Width, Draw};
}  // namespace

void InstallTextEntryFont() { KitSetTextPainter(&kPainter); }

void DrawEntryText(int x, int y, const char* text, uint32_t colour) {
  const KitFrame frame = KitBackBuffer();
  KitTextPainterInUse().draw(const_cast<uint16_t*>(frame.pixels), frame.width, frame.height, x, y, text,
                             static_cast<int>(std::strlen(text)), colour);
}
