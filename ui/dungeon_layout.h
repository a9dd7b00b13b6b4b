// Where things are on the dungeon screen: the map view and the 24 command
// hot spots. The screen is drawn and hit-tested with these same rectangles.
//
//   +--status(0)--+ up(1) speed(3)----+ help(4) options(5)
//   | floor 12    |                   | party 18 |
//   | ..          |     map view      | ..       |
//   | floor 17    |                   | party 23 |
//   monster(6) box(7) trap(8) down(2) terrain(9) stairs(10) menu(11)
#pragma once

#include <cstdint>

#include "render/surface.h"

constexpr Rect kMapViewRect = {188, 66, 576, 400};

enum DungeonCommand {
  CommandStatus = 0,
  CommandFloorUp = 1,
  CommandFloorDown = 2,
  CommandSpeed = 3,
  CommandHelp = 4,
  CommandOptions = 5,
  CommandMonster = 6,
  CommandBox = 7,
  CommandTrap = 8,
  CommandTerrain = 9,
  CommandStairs = 10,
  CommandMenu = 11,
  CommandFloor0 = 12,  // 12..17: floor k
  CommandParty0 = 18,  // 18..23: invader party k
  kDungeonCommandCount = 24,
};

constexpr Rect FloorButtonRect(int floor) { return {12, 72 + 66 * floor, 172, 64}; }
constexpr Rect PartyRowRect(int slot) { return {768, 72 + 66 * slot, 180, 64}; }

constexpr Rect kDungeonCommandRects[kDungeonCommandCount] = {
    {3, 4, 398, 53},      {420, 1, 118, 58},    {420, 480, 118, 58},  {552, 14, 200, 46},
    {773, 3, 74, 58},     {867, 3, 74, 58},     {49, 473, 114, 64},   {171, 473, 114, 64},
    {293, 473, 114, 64},  {553, 473, 147, 64},  {708, 473, 114, 64},  {830, 473, 114, 64},
    FloorButtonRect(0),   FloorButtonRect(1),   FloorButtonRect(2),   FloorButtonRect(3),
    FloorButtonRect(4),   FloorButtonRect(5),   PartyRowRect(0),      PartyRowRect(1),
    PartyRowRect(2),      PartyRowRect(3),      PartyRowRect(4),      PartyRowRect(5),
};
static_assert(kDungeonCommandRects[CommandTerrain].width == 147);

// The command button of a build tool (6..10: monster, box, trap, terrain,
// stairs); the tool numbers are the commands that choose them.
constexpr const Rect& ToolButtonRect(int tool) { return kDungeonCommandRects[tool]; }

// Bit per command: set while the command is unavailable (the tutorial and the
// battle mode switch commands off). The command bar keeps it current; the
// screen shades the disabled buttons from it.
extern uint32_t DisabledCommands;
