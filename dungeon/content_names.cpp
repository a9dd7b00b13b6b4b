#include "dungeon/content_names.h"

#include <cstdio>

#include "dungeon/content_tables.h"
#include "resources/options.h"
#include "text/text_table.h"

namespace {

// Where the localized names start in the language table.
constexpr int kKindNameEntry = 49;
constexpr int kItemNameEntry = 14;
constexpr int kTrapNameEntry = 124;

bool Japanese() { return OptionLanguage(Options.optionFlags) == kLanguageJapanese; }

// The language table's name, or the built-in English one in English and
// while no table is loaded (headless runs, whose log is English).
const char* LocalName(int entry, const char* english) {
  return Japanese() && entry < GameText.count ? GetText(GameText, entry) : english;
}

}  // namespace

const char* KindName(int kind) {
  if (kind < 0 || kind >= kKindCount) return "";
  return LocalName(kind + kKindNameEntry, KindDefs[kind].name);
}

const char* ItemName(int item) {
  if (item < 0 || item >= kItemDefCount) return "";
  return LocalName(item + kItemNameEntry, ItemDefs[item].name);
}

const char* TrapName(int trap) {
  if (trap < 0 || trap >= kTrapDefCount) return "";
  return LocalName(trap + kTrapNameEntry, TrapDefs[trap].name);
}

void KindDisplayName(int kind, char* buffer, int size) {
  if (size <= 0) return;
  const char* english = kind >= 0 && kind < kKindCount ? KindDefs[kind].name : "";
  if (Japanese()) {
    std::snprintf(buffer, static_cast<size_t>(size), "%s (%s)", english, KindName(kind));
  } else {
    std::snprintf(buffer, static_cast<size_t>(size), "%s", english);
  }
}
