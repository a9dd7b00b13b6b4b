#include "tools/dhqr/play_state.h"

#include <cstdio>
#include <vector>

#include "shell/frame_loop.h"

namespace {
std::vector<PlayStateFields>& Sources() {
  static std::vector<PlayStateFields> sources;
  return sources;
}

void AppendJsonString(std::string& out, const char* text) {
  out += '"';
  for (const char* p = text; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}
}  // namespace

PlayStateRegistrar::PlayStateRegistrar(PlayStateFields fields) { Sources().push_back(fields); }

std::string PlayStateJson(int framesPresented) {
  std::string out = "{\"frame\":" + std::to_string(framesPresented) + ",\"screens\":[";
  bool first = true;
  for (const char* name : RunningScreens()) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, name);
  }
  out += "],\"fps\":" + std::to_string(FrameRateEstimate());
  for (PlayStateFields source : Sources()) {
    const std::string fields = source();
    if (!fields.empty()) out += ',' + fields;
  }
  out += '}';
  return out;
}
