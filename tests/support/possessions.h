// What the player owns in the running game, as the exit save would write it
// (a save stores the game-state block byte for byte): the units with their
// marks, Funds and Essence, the installations and the cells' stairs, boxes
// and traps, the open floors and traps, the research and the ranking name.
#pragma once

#include <string>
#include <vector>

#include "dungeon/game_state.h"

struct Possessions {
  std::vector<Unit> units;  // every slot; the new-unit highlight left out
  int funds = 0, essence = 0;
  std::vector<Installation> installations;
  std::vector<uint8_t> cellObjects;  // kind and installation index of every cell
  uint8_t unlockedFloors = 0;
  std::vector<uint8_t> trapAvailable;
  uint16_t researchLevel = 0, rankingId = 0;
  std::string rankingName;
};

Possessions TakePossessions(const GameState& s = State());
// The differences from `before` to `after`, one a line ("" when they agree).
std::string PossessionsChange(const Possessions& before, const Possessions& after);
