// Where the game's files live. The data folder holds dt/ with the archives;
// the player-files folder holds the options file, the saves, the screenshot
// and the settings file. Both are the program's own folder unless the game's
// start-up, a tool or a test points one elsewhere.
#pragma once

#include <string>
#include <string_view>

// The folder holding the executable as the system names it, without a
// trailing separator; "." when the system does not say.
const char* ProgramDirectory();

// The folder set, or else the first of the program folder and the installed
// data folder (share/dreadhallow-qr beside the program's bin folder) that
// holds dt/; the program folder when neither does.
const char* DataDirectory();
const char* PlayerDirectory();
// nullptr or "" goes back to the default.
void SetDataDirectory(const char* path);
void SetPlayerDirectory(const char* path);

// $XDG_DATA_HOME/dreadhallow-qr, or ~/.local/share/dreadhallow-qr when that
// is unset or relative (as the XDG rules say); "" without a usable $HOME.
std::string XdgPlayerDirectory(const char* xdgDataHome, const char* home);

// A copy run where it was unpacked or built: its archives are beside it and
// it may write into its folder.
bool IsPortableCopy(const char* programFolder);

// The game's rule for the player's files: `named` if given (--data-dir), the
// program folder with `portable` (--portable) or for a portable copy, and
// otherwise the XDG folder from the environment. The folder is made (private
// to the player) when missing and set as the player-files folder; 0, or -1
// with `error` saying why.
int ChoosePlayerDirectory(bool portable, const char* named, std::string& error);

// `path` before its last '/' ("/" for a file in the root, "" for a bare name).
// Paths are the system's bytes (UTF-8 here); no byte is special but '/'.
std::string_view ParentFolder(std::string_view path);
