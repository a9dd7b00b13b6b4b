#include "server/name_check.h"

#include "online/ranking_name.h"
#include "platform/sjis.h"

std::string CleanRankingName(std::string_view utf8) {
  std::string replaced(utf8);
  // Bytes of multi-byte UTF-8 characters are all 0x80 and above, so a byte
  // walk touches only single characters.
  for (char& c : replaced)
    if (uint8_t(c) < 0x20 || c == 0x7F || IsRankingNameSymbol(c)) c = '_';
  std::string sjis;
  if (replaced.empty() || !Utf8ToSjis(replaced, sjis)) return "";
  sjis.resize(size_t(SjisFitLength(sjis.c_str(), kRankingNameMaxBytes)));
  SanitiseName(sjis.data());
  std::string back;
  if (sjis.empty() || !SjisToUtf8(sjis, back)) return "";
  return back;
}
