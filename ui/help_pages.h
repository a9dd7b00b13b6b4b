// The help pages (the command bar's help button): a list of three topics,
// each shown as pages of text over the softened dungeon screen.
#pragma once

// 0, or -1 when the window was closed.
[[nodiscard]] int OpenHelpPages();
