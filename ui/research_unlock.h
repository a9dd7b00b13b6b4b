// The moment research completes: the dungeon darkened under the new item's
// card, a fanfare and a message, with the music paused meanwhile.
#pragma once

// 0, or -1 when the window was closed.
[[nodiscard]] int ShowResearchUnlock(int item);
