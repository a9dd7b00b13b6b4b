#include "dungeon/game_state.h"

namespace {
// Static storage: the block is too large for the stack and must outlive every
// screen; zero-initialised like a freshly started program.
GameState g_state;
RunState g_run;
}  // namespace

GameState& State() { return g_state; }
RunState& Run() { return g_run; }
