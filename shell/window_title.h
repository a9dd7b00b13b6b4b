// The window's title in the player's language.
#pragma once

// The game's Japanese title for language 1, its English name otherwise.
void SetWindowTitleFor(int language);
