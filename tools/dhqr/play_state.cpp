/*
 * Builds the `state` line: the frame count, the running screens and the frame-rate estimate come
 * first, then each registered source's pairs in registration order. An empty result from a source
 * is skipped, so no stray comma appears.
 */
#include "tools/dhqr/play_state.h"

#include <cstdio>
#include <vector>

#include "shell/frame_loop.h"
#include "tools/dhqr/json_text.h"

namespace {
// A function-local static, so registrars in other files find the list already built, whatever
// order the static constructors run in.
std::vector<PlayStateFields>& Sources() {
  static std::vector<PlayStateFields> sources;
  return sources;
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
