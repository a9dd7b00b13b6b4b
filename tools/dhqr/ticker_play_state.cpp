// dhqr-tool play's "ticker" field: the ticker lines shown now, top row first,
// in UTF-8 without their colour codes, as the player reads them.
#include <cstring>
#include <string>

#include "sim/effects.h"
#include "tools/dhqr/json_text.h"
#include "tools/dhqr/play_state.h"

namespace {

std::string WithoutMarkup(const char* text) {
  std::string out;
  for (const char* p = text; *p;) {
    if (p[0] == '$' && (p[1] == '-' || (p[1] >= '0' && p[1] <= '9'))) {
      p += 2;
      continue;
    }
    const int length = SjisCharLength(p);
    out.append(p, static_cast<size_t>(length));
    p += length;
  }
  return out;
}

std::string TickerField() {
  const MessageTicker& ticker = Ticker();
  std::string out = "\"ticker\":[";
  bool first = true;
  for (int i = 0; i < kTickerLines; ++i) {
    if (ticker.entries[i].timer == 0) continue;
    char line[kTickerLineSize + 1];
    std::memcpy(line, ticker.lines[i], kTickerLineSize);
    line[kTickerLineSize] = 0;
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, SjisToUtf8Lossy(WithoutMarkup(line)));
  }
  return out + "]";
}

PlayStateRegistrar g_tickerField(TickerField);

}  // namespace
