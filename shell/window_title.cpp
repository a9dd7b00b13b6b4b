/*
 * Picks the title by comparing the language with the Japanese setting.
 */
#include "shell/window_title.h"

#include "platform/kit.h"
#include "resources/options.h"

void SetWindowTitleFor(int language) {
  KitSetWindowTitle(language == kLanguageJapanese ? "迷宮経営SLG -Dreadhallow QR-" : "Dreadhallow QR");
}
