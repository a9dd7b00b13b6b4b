// The program from start to end on the installed kit backend: the window
// question, the kit, the game initialisation, the main cycle and shutdown.
#pragma once

#include <cstdint>

// 0 after a normal shutdown, -1 when the kit could not start.
int RunProgram();
// Seeds both random generators at start-up with `seed` instead of the
// calendar time, so the play tool and tests can repeat a run exactly.
void FixStartSeed(uint32_t seed);
// The ranking server of this run ("host[:port]", "" for none) in place of
// the stored setting, which stays as it is unless the player changes it;
// nullptr: the setting again.
void GiveRankingServer(const char* address);
