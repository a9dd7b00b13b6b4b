// dhqr-tool play's state line, once a game runs: the fields of `dhqr-tool
// sim`'s state and the dungeon screen's own (speed, floor, tool, tutorial step,
// music track and whether it sounds).
#include <string>

#include "sim/sim_script.h"
#include "tools/dhqr/play_state.h"
#include "ui/game_screen.h"

namespace {
std::string GameFields() {
  if (InGame != 1) return "\"inGame\":0";
  const std::string sim = SimStateJson();  // "{...}"
  return sim.substr(1, sim.size() - 2) + "," + GameScreenStateFields();
}
PlayStateRegistrar g_gameFields(GameFields);
}  // namespace
