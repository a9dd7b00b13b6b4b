// Ranking names: the bytes replaced by "_" before a name goes into a request
// line (the game) or into the ranking (the server checks again).
#pragma once

#include <cstring>

inline constexpr int kRankingNameMaxBytes = 24;  // Shift-JIS, without the 0

// Space and the 34 single-byte characters with a meaning in a URL, a reply
// list or a markup: ! # ( ) * / { } ` : ; - + = ^ ~ | [ ] @ ? , . & % $ < >,
// tab, line feed, carriage return, backslash, double quote and apostrophe.
constexpr bool IsRankingNameSymbol(char c) {
  constexpr const char kSymbols[] = " !#()*/{}`:;-+=^~|[]@?,.&%$<>\t\n\r\\\"'";
  for (const char* p = kSymbols; *p; ++p)
    if (*p == c) return true;
  return false;
}

// In place on Shift-JIS text: every symbol becomes "_"; both bytes of a
// two-byte character are skipped.
void SanitiseName(char* text);
