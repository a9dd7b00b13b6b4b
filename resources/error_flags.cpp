/*
 * Defines the sticky error word, which starts with no bits set.
 */
#include "resources/error_flags.h"

uint16_t ErrorFlags = 0;
