// The chronicle's file "save_dhqr_<n>.hist" beside its save, written whenever
// the save is. Losing it never loses the game: a missing file starts an empty
// chronicle, a damaged one is refused and the chronicle starts afresh.
//
//   0  u32 magic "DHCH"     8  u32 payload size (the Chronicle record)
//   4  u16 version 1       12  u32 FNV-1a sum of the payload
//   6  u16 zero            16  the Chronicle record, little-endian
#pragma once

#include <string>

// The history file beside a save file: its ".dat" becomes ".hist".
std::string ChronicleFilePath(const char* savePath);
// 0 written, -1 not (the old file untouched).
int WriteChronicleFile(const char* path);
enum ChronicleRead { ChronicleLoaded = 0, ChronicleMissing = 1, ChronicleRefused = 2 };
// Loads the chronicle; when missing or refused it is cleared instead, and a
// refusal puts a one-line reason into *reason.
ChronicleRead ReadChronicleFile(const char* path, std::string* reason);
