// A whole headless game played by the strategy player (sim/auto_player.h):
// the milestones it reached and, when asked, one row of figures a game minute.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dungeon/chronicle.h"

struct AutoMilestone {
  std::string what;
  uint32_t step;
};

struct AutoTimelineRow {
  uint32_t minute;
  int renown, rank, funds, essence, treasureWorth, monsters, heroesInside;
  uint32_t heroesKilled, heroesSatisfied;
  int researchLevel;
};

struct AutoGameReport {
  std::vector<AutoMilestone> milestones;
  std::vector<AutoTimelineRow> timeline;
  bool completed = false;
  int bossVisits = 0;
  std::string monsters;  // the monsters at the end: kind x count (top level)
  uint32_t steps = 0;
};

// The player looks at the dungeon and acts this often (10 game seconds).
constexpr int kAutoActSteps = 310;

// Plays a new game of the seed at a difficulty (0..4) for up to `minutes`
// game minutes, or until it is completed. 0, or -1 when the game could not be
// made.
int PlayAutoGame(uint32_t seed, int difficulty, int minutes, bool timeline, AutoGameReport* report);
