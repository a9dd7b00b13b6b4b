/*
 * Holds one function-local DungeonHooks, built on the first call with every hook null.
 */
#include "dungeon/dungeon_hooks.h"

DungeonHooks& Hooks() {
  static DungeonHooks hooks;
  return hooks;
}
