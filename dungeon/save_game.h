// Save files "save_dhqr_<n>.dat": the whole game-state block, LZSS-packed and
// chained with a random byte, behind a 32-byte header with two byte sums.
//
//   0  u16 magic 23089        12  u32 dataSum (the stored data bytes)
//   2  u16 version 211        16  u32 dataLength (bytes after the header)
//   4  u32 stateSize          20  u8  chainSeed 128..255, then 11 zero bytes
//   8  u32 stateSum (the block)
//
// Each stored byte is the packed byte XOR the stored byte before it (the first
// uses chainSeed). A new save is written beside the old one and renamed over it
// only once complete, so a failed write never costs the previous save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint16_t kSaveMagic = 23089;
constexpr uint16_t kSaveVersion = 211;
constexpr size_t kSaveHeaderSize = 32;
constexpr size_t kSaveMaxFileSize = 6600688;

struct SaveHeader {
  uint16_t magic;
  uint16_t version;
  uint32_t stateSize;
  uint32_t stateSum;
  uint32_t dataSum;
  uint32_t dataLength;
  uint8_t chainSeed;
  uint8_t zero[11];
};
static_assert(sizeof(SaveHeader) == kSaveHeaderSize);

// The byte sum of a buffer times a factor derived from v (v + an offset, or a
// constant when v is 0), modulo 2^32.
uint32_t SaveByteSum(const uint8_t* bytes, size_t count, uint32_t v);

// 0 saved; 1 the file could not be written (reported); -1 out of memory
// (nothing written).
int SaveGame(int number);
// 0 loaded; 1 on any failure, leaving the game-state block all zero.
int LoadGame(int number);
// "save_dhqr_<number>.dat" in the player-files folder.
std::string SaveFilePath(int number);

// The same for a path (tools, tests). WriteSaveFile reports nothing; ReadSaveFile
// puts a one-line reason into *reason on failure.
int WriteSaveFile(const char* path);
int ReadSaveFile(const char* path, std::string* reason);

// Advances PlayTime from the kit's millisecond tick; the first call only takes
// the reference.
void UpdatePlayTime();
// Forgets the reference tick (the next UpdatePlayTime starts counting afresh).
void ResetPlayTimeClock();
// "PlayTime h:mm:ss" of PlayTime (after UpdatePlayTime), in a shared buffer.
const char* PlayTimeText();
