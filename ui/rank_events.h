// The celebration when the dungeon's best rank reaches a new tier (the sound
// and the ticker line come with the rank update itself).
#pragma once

// Tier 1 (the top 2000): two notices pointing at the status panel. Tier 3
// (the top 1000): a notice, then the score screen. Rank 1: the mightiest
// hero's announcement, then the score screen. Other tiers: nothing. 0, or -1
// when the window was closed.
[[nodiscard]] int RunRankEvent(int tier, int rank);
