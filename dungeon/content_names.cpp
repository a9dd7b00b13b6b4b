#include "dungeon/content_names.h"

#include <cstdio>

#include "dungeon/content_tables.h"
#include "resources/options.h"
#include "text/text_table.h"

namespace {

constexpr int kLanguageJapanese = 1;
// Where the localized names start in the language table.
constexpr int kKindNameEntry = 49;
constexpr int kItemNameEntry = 14;
constexpr int kTrapNameEntry = 124;

bool Japanese() { return OptionLanguage(Options.optionFlags) == kLanguageJapanese; }

}  // namespace

const char* KindName(int kind) {
  if (kind < 0 || kind >= kKindCount) return "";
  return Japanese() ? GetText(GameText, kind + kKindNameEntry) : KindDefs[kind].name;
}

const char* ItemName(int item) {
  if (item < 0 || item >= kItemDefCount) return "";
  return Japanese() ? GetText(GameText, item + kItemNameEntry) : ItemDefs[item].name;
}

const char* TrapName(int trap) {
  if (trap < 0 || trap >= kTrapDefCount) return "";
  return Japanese() ? GetText(GameText, trap + kTrapNameEntry) : TrapDefs[trap].name;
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
