// A busy game for the benchmarks: six dug-out floors, 40 monsters posted and
// six parties of eight inside, built once from a fixed seed.
#pragma once

#include <memory>

#include "sim/sim_common.h"

struct BusyDungeon {
  std::unique_ptr<GameState> snapshot = std::make_unique<GameState>();
  RunState run{};

  BusyDungeon();
  // Puts the game back as it was built.
  void Restore() const;
};

// The one busy game of the benchmark program, built on first use.
const BusyDungeon& SharedBusyDungeon();
