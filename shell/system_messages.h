// The system text table and the boxes that report file and archive failures
// to the player in the game's own words.
#pragma once

// Loads "DATA\sys.txt" from "DATA.LE7" into SysText. 0, or -1 (the archive
// reader has already told the player why).
int LoadSystemText();

// Routes resource failures to message boxes worded from SysText.
void InstallResourceErrorMessages();
