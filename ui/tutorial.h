// The guided tutorial of a new dungeon and the opening of every game set-up:
// the offer to play the tutorial (or the one-time hints of later games), the
// tutorial's per-frame marks and sequences, and its command filter.
#pragma once

// The last step of the game set-up. A new dungeon offers the tutorial (or
// skips it: every command, the terrain tool); later games may show a
// one-time hint. 0, or -1 when the window was closed.
[[nodiscard]] int RunOpening();

// After the dungeon screen is drawn, while the tutorial is not finished: the
// pointing marks of the step, and the sequences that move it on. 0 or -1.
[[nodiscard]] int TutorialFrame();

// Before a dungeon command is carried out while the tutorial is not finished:
// 1 it goes ahead, 0 it is dropped (the tutorial explained why), -1 the window
// was closed.
[[nodiscard]] int TutorialCommandFilter(int command);

// The tutorial's last step: its steps run from 1 to this one.
constexpr int kTutorialLastStep = 15;
