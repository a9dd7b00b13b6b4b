// Any text as a `dhqr-tool sim` script, run on one scripted game that is put
// back as it was before every input. A script is carried out or refused with
// its line; whatever it lets through must stay inside the tables
// (AddressSanitizer watches). Simulation steps are bounded, as they only cost
// time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "dungeon/game_state.h"
#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "resources/error_report.h"
#include "resources/options.h"
#include "sim/sim_events.h"
#include "sim/sim_script.h"

namespace {
constexpr long kMaxSteps = 16;

struct Snapshot {
  GameState state;
  RunState run;
  OptionsRecord options;
};

// The steps the script's run lines ask for in all (as far as they are numbers).
long RequestedSteps(const std::string& script) {
  std::istringstream in(script);
  long steps = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string op, count;
    if (words >> op >> count && op == "run") steps += std::clamp(std::strtol(count.c_str(), nullptr, 10), 0L, kMaxSteps + 1);
  }
  return steps;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HeadlessKit kit;
  static const std::unique_ptr<Snapshot> start = [] {
    KitUseBackend(&kit);
    KitInit();
    SetResourceErrorReporter([](ResourceError, const char*, const char*) {});
    if (StartScriptedGame(1) != 0) __builtin_trap();
    auto snapshot = std::make_unique<Snapshot>();
    std::memcpy(&snapshot->state, &State(), sizeof(GameState));
    snapshot->run = Run();
    snapshot->options = Options;
    return snapshot;
  }();
  if (size > 1024) return 0;
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (RequestedSteps(script) > kMaxSteps) return 0;

  std::memcpy(&State(), &start->state, sizeof(GameState));
  Run() = start->run;
  Options = start->options;
  SimLogClear();
  std::string out, error;
  if (RunSimScript(script, &out, &error) != 0 && error.rfind("line ", 0) != 0) __builtin_trap();
  return 0;
}
