// The battle scene: once per server day the monsters leave the dungeon for an
// open-field battle against ever stronger hero armies until they lose. The
// conditions and the day check, the briefing, the stage loop with its
// announcements, the battle screen's frame callback, and the dungeon given
// back afterwards.
#pragma once

// The floor-up button on floor 0. 0 (a battle was fought, or refused with a
// message), -1 when the window was closed.
[[nodiscard]] int StartBattle();

// The rules over the dimmed dungeon screen, moved by dy. 0 or -1.
[[nodiscard]] int ShowBattleBriefing(int dy);

// One frame of the battle screen ("battle"): 0 go on, 1 the stage is over, -1.
[[nodiscard]] int BattleFrame(int frame);
