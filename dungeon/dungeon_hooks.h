// What the dungeon model asks of the layers above it: level-ups (growth rules of
// the simulation), sounds, ticker messages and the spawn sparkle of a unit. The
// game installs these at start-up; an unset hook does nothing, so tools and
// tests run the model alone.
#pragma once

#include "dungeon/records.h"

struct DungeonHooks {
  void (*levelUp)(Unit& unit, int times) = nullptr;
  void (*namedSound)(const char* path) = nullptr;  // e.g. "DATA\\del_kyoten.ogg"
  void (*soundEffect)(int slot) = nullptr;
  void (*message)(int entry, int value) = nullptr;  // one ticker line with one number
  void (*unitEffect)(const Unit& unit, int cell, int drawMode, int offset) = nullptr;
};

DungeonHooks& Hooks();

inline void HookNamedSound(const char* path) {
  if (Hooks().namedSound) Hooks().namedSound(path);
}
inline void HookSoundEffect(int slot) {
  if (Hooks().soundEffect) Hooks().soundEffect(slot);
}
inline void HookMessage(int entry, int value) {
  if (Hooks().message) Hooks().message(entry, value);
}
