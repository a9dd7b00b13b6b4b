// Reads arbitrary bytes as a `dhqr-tool play` script. A script is refused
// with a line number or read whole; nothing may be read past the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dhqr/play_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<PlayAction> actions;
  std::string error;
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  if (ParsePlayScript(script, actions, error) != 0) {
    if (error.rfind("line ", 0) != 0 || !actions.empty()) __builtin_trap();
    return 0;
  }
  for (const PlayAction& action : actions)
    if (action.line < 1) __builtin_trap();
  return 0;
}
