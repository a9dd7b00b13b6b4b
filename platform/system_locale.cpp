/*
 * Picks the game's language from the locale variables: 1 for a Japanese locale, 0 otherwise.
 */
#include "platform/system_locale.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

int SystemLocaleLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return std::strncmp(value, "ja", 2) == 0 ? 1 : 0;
  }
  return 0;
}
