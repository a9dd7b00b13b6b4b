// Headless games driven by a small script, for dhqr-tool and the tests. One
// command a line ('#' starts a comment):
//   dig X0 Y0 X1 Y1            digging strokes along the segment (map pixels)
//   floor K                    the current (and shown) floor
//   stairs X Y down|up         stairs as the stairs tool builds them (cells)
//   box X Y ITEM               a treasure box as the item-box tool places it
//   trap X Y KIND              a trap; an unavailable kind is bought first
//   buy KIND                   a monster for the reserve; prints its id
//   deploy ID X Y post|nopost  posts a reserve monster at a cell
//   level ID LEVELS            the monster levels up that many times
//   set funds|essence|renown|difficulty V
//   set tutorial N             the tutorial runs from step N (0..15); a new
//                              scripted game starts with it finished (16)
//   set completion 1|0         raises (or clears) the flag a fallen boss
//                              raises: the next step completes the game
//   run STEPS                  that many simulation steps
//   battle [STAGES]            a whole battle (at most STAGES won stages);
//                              prints the stage reached and whether it lost
//   state                      one line of JSON describing the game
#pragma once

#include <cstdint>
#include <string>

// A new game whose random numbers all follow from the seed, with the tutorial
// finished.
int StartScriptedGame(uint32_t seed);
// Runs the script's lines on the game in memory, appending what they print to
// *out. 0, or 1 with *error naming the line that could not be carried out.
int RunSimScript(const std::string& script, std::string* out, std::string* error);
// The state line (without a line break); the log lines gathered since the
// previous call are included and cleared.
std::string SimStateJson();
// The built-in demonstration dungeon's script (without a run line).
const char* DemoDungeonScript();
