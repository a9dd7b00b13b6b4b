// dhqr-tool text render: UTF-8 text drawn with the game's own fonts from an
// archive and its own layout (markup, wrapping, shadow), written as a PNG.
#include <cstring>
#include <string>
#include <vector>

#include "render/colour.h"
#include "render/png_io.h"
#include "text/font.h"
#include "text/text_layout.h"
#include "tools/dhqr/command.h"
#include "tools/dhqr/text_input.h"

namespace {

constexpr int kMargin = 4;
constexpr Pixel kBackground = 0x2108;  // dark grey, so the shadow shows

struct RenderOptions {
  int font = 1;
  int width = 0;  // 0: no wrapping
  bool shadow = false;
  int colour = -1;
};

bool ParseOptions(int argc, char** argv, RenderOptions& o) {
  for (int i = 4; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--shadow") {
      o.shadow = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    const bool ok = flag == "--font"     ? ParseBoundedInt(value, 0, 1, o.font)
                    : flag == "--width"  ? ParseBoundedInt(value, 1, 4000, o.width)
                    : flag == "--colour" ? ParseBoundedInt(value, 0, 9, o.colour)
                                         : false;
    if (!ok) return false;
  }
  return true;
}

// Draws the text at (kMargin, kMargin) and returns the bottom of the last
// line; with dst.pixels null it only measures.
int Draw(TextFont& font, int fontNumber, const Surface& dst, const char* text, const RenderOptions& o) {
  font.colourIndex = -1;
  SetFontPalette(font, font.defaultPalettes);
  if (o.width > 0) {
    SetFontPalette(font, o.colour >= 0 ? FontTint(font, o.colour) : font.defaultPalettes);
    return DrawTextWrapped(font, dst, dst, kMargin, kMargin, o.width, text, 0);
  }
  if (o.shadow) {
    DrawTextShadowed(dst, kMargin, kMargin, o.colour, text, kAlignLeft, 0, fontNumber);
  } else {
    SetFontPalette(font, o.colour >= 0 ? FontTint(font, o.colour) : font.defaultPalettes);
    DrawText(font, dst, dst, kMargin, kMargin, text, kAlignLeft, 0, 0);
  }
  int lines = 0;
  MeasureBlock(font, text, &lines);
  return kMargin + lines * font.lineHeight;
}

int Run(int argc, char** argv) {
  RenderOptions o;
  if (argc < 4 || !ParseOptions(argc, argv, o)) return DhqrUsage();
  // The game draws wrapped text without a shadow.
  if (o.shadow && o.width) return DhqrFail("--shadow and --width cannot be combined");
  std::string text;
  if (!TypedTextToSjis(argv[2], text)) return DhqrFail("the text has characters with no Shift-JIS form");
  if (const int failed = LoadFontsFromArchive(argv[1])) return failed;
  TextFont& font = TextFonts[o.font];

  int lines = 0;
  const int width = o.width > 0 ? o.width : MeasureBlock(font, text.c_str(), &lines);
  const Surface measure{nullptr, 0, 0, 0, 0, 0};
  const int bottom = Draw(font, o.font, measure, text.c_str(), o);
  // Room for glyph boxes hanging past the last advance or line, and the shadow.
  const int canvasWidth = width + 2 * kMargin + font.cellWidth;
  const int canvasHeight = bottom + font.cellHeight + kMargin;
  std::vector<Pixel> pixels(static_cast<size_t>(canvasWidth) * canvasHeight, kBackground);
  const Surface canvas{pixels.data(), 0, 0, canvasWidth, canvasHeight, canvasWidth * 2};
  Draw(font, o.font, canvas, text.c_str(), o);

  std::vector<uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  for (const Pixel p : pixels)
    for (const uint32_t c : {red8(p), green8(p), blue8(p)}) rgb.push_back(static_cast<uint8_t>(c | c >> 5));
  std::string error;
  if (WritePng(argv[3], canvasWidth, canvasHeight, rgb.data(), 3, error) != 0) return DhqrFail("%s", error.c_str());
  return 0;
}

DhqrRegistrar reg({"text render", "A.LE7 TEXT OUT.png [--font 0|1] [--width W] [--shadow] [--colour N]",
                   "UTF-8 text drawn with the archive's fonts and the game's layout", Run});

}  // namespace
