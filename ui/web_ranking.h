// The web ranking from the score screen: the ranking name chosen once, then
// one request that submits the best total force and shows the list.
#pragma once

#include <cstdint>

// Asks for a ranking name when the saved game has none. 0 a name is stored
// (and the game saved), 1 the player cancelled, -1 the window was closed.
[[nodiscard]] int ChooseRankingName();

// Submits score for the ranking id and shows the list: the top 15, and for a
// player further down a second page around the player's line. A failed
// request shows "FAILED : Internet connect". 0, or -1 when the window was
// closed or memory ran out.
[[nodiscard]] int ShowWebRanking(uint16_t id, int32_t score);
