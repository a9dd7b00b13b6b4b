// Where the game's files live. The data folder holds dt/ with the archives;
// the player-files folder holds the options file, the saves, the screenshot
// and the settings file. Both are the program's own folder unless a tool or a
// test points one elsewhere.
#pragma once

#include <string_view>

// The folder holding the executable as the system names it, without a
// trailing separator; "." when the system does not say.
const char* ProgramDirectory();

const char* DataDirectory();
const char* PlayerDirectory();
// nullptr or "" goes back to the program folder.
void SetDataDirectory(const char* path);
void SetPlayerDirectory(const char* path);

// `path` before its last '/' ("/" for a file in the root, "" for a bare name).
// Paths are the system's bytes (UTF-8 here); no byte is special but '/'.
std::string_view ParentFolder(std::string_view path);
