// The kit's own small font for the frame-rate overlay and the text entry.
// TODO(platform): replace the box glyphs with a real bitmap font.
#include <cstring>

#include "platform/kit.h"
#include "platform/kit_backend.h"

namespace {
constexpr int kAdvance = 8;
}

int KitTextWidth(const char*, int length, int) { return length * kAdvance; }

int KitDrawText(int x, int y, const char* text, uint32_t colour, int) {
  KitFrame frame = KitBackBuffer();
  auto* pixels = const_cast<uint16_t*>(frame.pixels);
  int n = static_cast<int>(std::strlen(text));
  for (int i = 0; i < n; ++i) {
    if (text[i] == ' ') continue;
    for (int row = 1; row < 11; ++row)
      for (int col = 1; col < kAdvance - 1; ++col) {
        int px = x + i * kAdvance + col, py = y + row;
        if (px >= 0 && px < frame.width && py >= 0 && py < frame.height)
          pixels[py * frame.width + px] = static_cast<uint16_t>(colour);
      }
  }
  return 0;
}
