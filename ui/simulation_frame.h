// What the dungeon and the battle scene share while time runs: the steps of a
// frame with their sounds, and the unit under the pointer.
#pragma once

// The map pixel under the pointer on the shown floor, raised by the terrain
// lift as units are drawn, and the unit drawn there (0 none).
int UnitAtPointer(float* px, float* py);

// One frame of simulation: GameSpeed steps (the frame clock kept in pace)
// with the hit and attack sounds. 0, 1 (the game was completed) or -1.
[[nodiscard]] int SimulationFrame();
