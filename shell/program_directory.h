// The folder holding the executable; every game file is found relative to it.
#pragma once

// Without a trailing separator. Worked out on first use from the executable's
// path unless set earlier (tests and tools point it elsewhere).
const char* ProgramDirectory();
void SetProgramDirectory(const char* path);

// The part of `path` before its last "\" or "/", skipping the trail bytes of
// Shift-JIS pairs (a trail byte can be 0x5C). Writes at most size - 1 bytes.
void CutAfterLastSeparator(const char* path, char* out, int size);
