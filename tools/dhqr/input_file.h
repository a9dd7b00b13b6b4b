// The input argument most commands take: a file on disk ("pic.v12") or an
// entry of an archive ("build/bin/dt/DATA.LE7:DATA/main.vha", the entry path in
// UTF-8 with "/" or "\" between components, found by the game's own lookup).
#pragma once

#include <cstdint>
#include <vector>

// Reads the whole input into *bytes. On failure prints one clear line on
// stderr and returns -1 (a command then returns 1).
int ReadInputFile(const char* spec, std::vector<uint8_t>* bytes);
