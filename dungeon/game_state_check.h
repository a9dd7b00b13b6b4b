// After a load the sums only prove the block is the one that was saved, not
// that a saved block is sane: every id, index, count and floor the game uses to
// address its tables is checked here before the block is trusted.
#pragma once

#include <string>

// True when every reference in State() lies inside its table; otherwise false
// with the first offending field named in *problem.
bool GameStateInRange(std::string* problem);
