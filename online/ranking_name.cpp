/*
 * Walks Shift-JIS text by character, replacing ranking-name symbols with underscores.
 */
#include "online/ranking_name.h"

#include "platform/sjis.h"

void SanitiseName(char* text) {
  for (char* p = text; *p; p = SjisNext(p))
    if (IsRankingNameSymbol(*p)) *p = '_';
}
