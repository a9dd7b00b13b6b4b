// Starting a new dungeon: six freshly generated floors, the starting funds and
// the two group trees, with the run state cleared.
#pragma once

// 0, or -1 when the player quit during the floor generation.
int NewGame();

// Every floor made anew as a new game makes them: cells, installations and
// exploration cleared, six floors generated, floor 0 current with the
// entrance dug free. Units are left as they are. 0, or -1 on a quit.
int MakeFloorsAnew();

// A new game that keeps the player's monsters (healed, in the reserve,
// without posts), the dungeon seed, the start stamp, the play time, the
// ranking name and id, the backup flag and, unless a game was completed, the
// stairs gift; the completed bit is cleared. 0, or -1 on a quit.
int NewGameKeepingMonsters();
// A new game keeping only the dungeon seed and the start stamp.
int NewGameFromNothing();
