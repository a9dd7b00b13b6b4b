// dhqr-tool's audio backend, a module loaded only by `sound play`: the rest of
// the tool starts without SDL and its audio libraries.
#pragma once

#include <cstddef>
#include <cstdint>

#define DHQR_SOUND_PLAYER_FILE "dhqr-sound-player.so"
#define DHQR_SOUND_PLAYER_ENTRY "DhqrPlaySound"

// Plays a sound file's bytes once through the game's SDL sound code and
// returns when it ends: 0, or 1 with a one-line reason in error.
extern "C" int DhqrPlaySound(const uint8_t* bytes, size_t size, char* error, size_t errorSize);
using DhqrPlaySoundFn = int (*)(const uint8_t*, size_t, char*, size_t);
