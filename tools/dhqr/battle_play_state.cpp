// dhqr-tool play's state line: whether a battle runs, its stage and armies,
// the server day of the last battle and the difficulty in use.
#include <string>

#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "resources/options.h"
#include "tools/dhqr/play_state.h"
#include "ui/game_screen.h"

namespace {
std::string BattleFields() {
  if (InGame != 1) return "";
  const RunState& run = Run();
  const bool battle = InBattleMode();
  return std::string("\"battle\":") + (battle ? "true" : "false") +
         ",\"battleStage\":" + std::to_string(battle ? run.BattleStage : 0) +
         ",\"monsterArmyForce\":" + std::to_string(battle ? run.MonsterArmyForce : 0) +
         ",\"heroArmyForce\":" + std::to_string(battle ? run.HeroArmyForce : 0) +
         ",\"battleDay\":" + std::to_string(State().Stats[StatBattleDay]) +
         ",\"difficulty\":" + std::to_string(OptionDifficulty(Options.optionFlags));
}
PlayStateRegistrar g_battleFields(BattleFields);
}  // namespace
