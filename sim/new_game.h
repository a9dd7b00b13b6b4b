// Starting a new dungeon: six freshly generated floors, the starting funds and
// the two group trees, with the run state cleared.
#pragma once

// 0, or -1 when the player quit during the floor generation.
int NewGame();
