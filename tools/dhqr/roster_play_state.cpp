// dhqr-tool play's state line, once a game runs: what the roster shows of
// each monster beyond the simulation's unit list (post, mark, trainings,
// skills), the sort order, and the roster's cards in order while it is open.
#include <cstdio>
#include <string>

#include "dungeon/game_state.h"
#include "dungeon/units.h"
#include "shell/frame_loop.h"
#include "tools/dhqr/play_state.h"
#include "ui/game_screen.h"
#include "ui/roster.h"

namespace {
bool RosterRunning() {
  for (const char* screen : RunningScreens())
    if (std::string(screen) == "roster") return true;
  return false;
}

std::string RosterFields() {
  if (InGame != 1) return "";
  const GameState& s = State();
  std::string out = "\"rosterOrder\":" + std::to_string(s.RosterSortOrder) + ",\"monsters\":[";
  bool first = true;
  char item[160];
  for (uint32_t id = 1; id < s.UnitHighWater && id < kUnitSlots; ++id) {
    const Unit& u = s.UnitTable[id];
    if (u.id == 0 || IsHero(u)) continue;
    std::snprintf(item, sizeof item, "%s{\"id\":%u,\"post\":%d,\"mark\":%u,\"trainings\":%u,\"skills\":%d}",
                  first ? "" : ",", id, u.post, RankMarkOf(u), TrainingsOf(u), u.skills);
    out += item;
    first = false;
  }
  out += "]";
  if (RosterRunning()) {
    out += ",\"roster\":[";
    for (int i = 0; i < Roster().count; ++i) out += (i ? "," : "") + std::to_string(Roster().items[i].slot);
    out += "]";
  }
  return out;
}
PlayStateRegistrar g_rosterFields(RosterFields);
}  // namespace
