// What the text commands share: text typed on the command line and the
// fonts of an archive.
#pragma once

#include <string>

// UTF-8 as typed to Shift-JIS, the two characters "\n" becoming a line break
// as in the text files. False when a character has no Shift-JIS form.
bool TypedTextToSjis(const char* utf8, std::string& sjis);

// Loads the game's fonts from the archive at path; 0, or 1 after saying why.
int LoadFontsFromArchive(const char* path);

// A whole decimal number within [low, high].
bool ParseBoundedInt(const char* text, int low, int high, int& value);
