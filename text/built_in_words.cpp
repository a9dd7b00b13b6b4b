/*
 * Falls back to a built-in string when GameText lacks the entry.
 */
#include "text/built_in_words.h"

#include "text/text_table.h"

const char* GameTextOr(int i, const char* builtIn) { return i >= 0 && i < GameText.count ? GameText.entries[i] : builtIn; }
