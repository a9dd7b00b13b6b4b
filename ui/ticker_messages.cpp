/*
 * TickerMessage fills a language table entry's format with up to four numbers or texts and hands
 * the result to TickerText. TickerText copies it into the ticker's next line and starts that line
 * with its measured width at the current game speed.
 */
#include "ui/ticker_messages.h"

#include <cstdio>

#include "dungeon/game_state.h"
#include "sim/effects.h"
#include "text/font.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"

void TickerText(const char* text) {
  MessageTicker& ticker = Ticker();
  const int line = ticker.next >= 0 && ticker.next < kTickerLines ? ticker.next : 0;
  std::snprintf(ticker.lines[line], kTickerLineSize, "%s", text);
  TickerAdd(line, MeasureLine(TextFonts[0], ticker.lines[line]), Run().GameSpeed);
}

void TickerMessage(int entry, const MessageArgs& args) {
  TextArg values[4] = {0, 0, 0, 0};
  // Values past the fourth are dropped.
  for (int i = 0; i < args.count && i < 4; ++i)
    values[i] = args.isText[i] ? TextArg(args.text[i]) : TextArg(args.number[i]);
  char text[kTickerLineSize];
  const char* format = GetText(GameText, entry);
  // Only the values the message has are passed: a format asking for more
  // writes nothing for them.
  switch (args.count) {
    case 0: FormatTextArgs(text, sizeof text, format, {}); break;
    case 1: FormatTextArgs(text, sizeof text, format, {values[0]}); break;
    case 2: FormatTextArgs(text, sizeof text, format, {values[0], values[1]}); break;
    case 3: FormatTextArgs(text, sizeof text, format, {values[0], values[1], values[2]}); break;
    default: FormatTextArgs(text, sizeof text, format, {values[0], values[1], values[2], values[3]}); break;
  }
  TickerText(text);
}
