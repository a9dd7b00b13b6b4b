// A ranking name as the server stores it.
#pragma once

#include <string>
#include <string_view>

// The name sent by the game (UTF-8) checked again: control characters and the
// game's symbols become "_", the result must convert to Shift-JIS (every
// player's game converts the whole list, so one stray character would break
// the ranking for all) and is cut to the game's 24 bytes there. Returns the
// UTF-8 name, or "" when it is empty or not valid text.
std::string CleanRankingName(std::string_view utf8);
