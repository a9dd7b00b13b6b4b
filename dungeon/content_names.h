// Display names of kinds, items and traps: the English names of the content
// tables, or the entries of the language table in Japanese.
#pragma once

const char* KindName(int kind);
const char* ItemName(int item);
const char* TrapName(int trap);
// "English (localized)" in Japanese, the English name otherwise, into buffer.
void KindDisplayName(int kind, char* buffer, int size);
