// The building tools the dungeon screen fires with time stopped: picking the
// cell under the pointer (with the removal of what stands there), the item
// box, trap and stairs tools and the terrain tool's strokes.
#pragma once

// The cell under the pointer (x, y) for a tool. 1 when the click was handled
// or is off the map, 0 when (*cellX, *cellY) is a free cell to build on.
// Unless fromSelect, time stops and the pick sound plays; the entrance corner
// of floor 0 is refused, and a cell at or next to an object offers the
// object's removal. -1 when the window was closed.
[[nodiscard]] int PickCell(int x, int y, int* cellX, int* cellY, bool fromSelect);

// One frame of the terrain tool while its button is held over the map: digs
// (or raises with the right button) along the pointer's path. 1 when a stroke
// was made or a drag continues outside the map (the command bar then rests),
// 0 otherwise, -1 when the window was closed. commandBarPressed: the press
// belongs to the command bar, not the map.
[[nodiscard]] int TerrainToolFrame(bool commandBarPressed);
// Forgets the previous stroke point (a new stroke starts afresh).
void ResetTerrainStroke();

// A treasure box (the item chosen in the item screen) or a trap (chosen in
// the trap screen) at the cell under the pointer. 0, or -1 when the window
// was closed.
[[nodiscard]] int ItemBoxTool(int x, int y);
[[nodiscard]] int TrapTool(int x, int y);

// Stairs at the cell under the pointer, joining the current floor to the one
// below (or above), paying to open a locked floor. 0, or -1 when the window
// was closed.
[[nodiscard]] int StairsTool(int x, int y);
