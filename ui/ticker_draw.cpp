/*
 * Each call ages and draws every live ticker line. A line whose timer is 0 is skipped; the others
 * count down by the elapsed ticks and then get a darkened box with their text at the slid-in
 * position.
 */
#include "ui/ticker_draw.h"

#include <cstring>

#include "render/area.h"
#include "render/colour_tables.h"
#include "text/text_layout.h"
#include "ui/panels.h"

void TickerDraw(MessageTicker& ticker, const Surface& dst, const Surface& clip, uint32_t elapsed) {
  bool any = false;
  TextFont& font = TextFonts[0];
  for (int i = 0; i < kTickerLines; ++i) {
    TickerEntry& e = ticker.entries[i];
    if (e.timer == 0) continue;
    any = true;
    // Clamped so that a large elapsed value stops at 0 instead of wrapping round.
    e.timer = static_cast<uint16_t>(e.timer > elapsed ? e.timer - elapsed : 0);
    // The box moves 16 pixels per tick since the start: 4 ticks in gives slide 64 and x -136, and
    // from slide 208 on the box rests at x 0.
    const int slide = (e.start - e.timer) * 16;
    const int x = slide < 208 ? slide - 200 : 0, y = 58 + 28 * i;
    RemapRect(dst, clip, x, y, e.boxWidth, 24, DarkenTable(1));
    // A line fills its whole buffer only when damaged; never read past it.
    char line[kTickerLineSize + 1];
    std::memcpy(line, ticker.lines[i], kTickerLineSize);
    line[kTickerLineSize] = 0;
    ResetTextColour(font);
    DrawText(font, dst, clip, x + 10, y + 4, line, kAlignLeft, 0, 0);
  }
  if (!any) ticker.next = 0;
}
