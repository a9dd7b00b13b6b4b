// Words the program carries in English (labels, captions, row formats),
// shown in the player's language from GameText once a language is loaded.
#pragma once

// GameText entry i, or builtIn while the table lacks it (no language loaded:
// tools and headless runs).
const char* GameTextOr(int i, const char* builtIn);
