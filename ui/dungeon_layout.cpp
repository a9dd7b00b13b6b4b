/*
 * Defines the shared DisabledCommands bits, starting at zero so every command is enabled.
 */
#include "ui/dungeon_layout.h"

uint32_t DisabledCommands = 0;
