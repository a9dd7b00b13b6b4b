/*
 * Reads the day and ranking replies through string_view bounds, never past size. ReadInt reads
 * every number; a failed read leaves its target as it was, which is how the day fields stay
 * unchanged and a ranking score stays 0.
 */
#include "online/reply_parse.h"

#include <cstring>
#include <string_view>

#include "platform/sjis.h"

namespace {
// printf's "%d" on the text at p: optional blanks, optional sign, digits.
// false (value untouched) when there are no digits or they overflow 32 bits.
bool ReadInt(std::string_view text, size_t p, int32_t* value) {
  while (p < text.size() && (text[p] == ' ' || (text[p] >= '\t' && text[p] <= '\r'))) ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  int64_t v = 0;
  size_t digits = 0;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p, ++digits) {
    v = v * 10 + (text[p] - '0');
    // INT32_MAX + 1 is let through so that -2147483648 reads; the positive case is rejected once
    // the sign is applied.
    if (v > int64_t(INT32_MAX) + 1) return false;
  }
  if (digits == 0) return false;
  v = negative ? -v : v;
  if (v > INT32_MAX) return false;
  *value = int32_t(v);
  return true;
}
}  // namespace

int ParseDayReply(const char* reply, size_t size, int32_t* day, int32_t* time) {
  const std::string_view text(reply, size);
  const size_t dayMark = text.find("#DAY=");
  if (dayMark == std::string_view::npos) return -1;
  const size_t dayDigits = dayMark + 5;
  ReadInt(text, dayDigits, day);
  // Searched from the day's digits on, so a "#TIME=" before "#DAY=" is not found.
  const size_t timeMark = text.find("#TIME=", dayDigits);
  if (timeMark == std::string_view::npos) return -1;
  ReadInt(text, timeMark + 6, time);
  return 0;
}

int ParseRankingReply(const char* text, size_t size, RankingList* out) {
  std::memset(out, 0, sizeof *out);
  out->position = kRankingPositionUnknown;
  // The search below steps by character, so the second byte of a two-byte character is never taken
  // for "$".
  size_t p = 0;
  while (p < size && text[p] != '$') p += SjisIsSingleByte(uint8_t(text[p])) ? 1 : 2;
  if (p >= size || p + 1 >= size) return -1;
  const std::string_view list(text + p + 1, size - p - 1);

  // In "...,Bob,P42" the last four bytes are ",P42", giving position 42; no digits, or 0, keeps
  // the unknown position.
  const std::string_view tail = list.substr(list.size() > 4 ? list.size() - 4 : 0);
  const size_t mark = tail.rfind('P');
  if (mark != std::string_view::npos) {
    int position = 0, digits = 0;
    for (size_t i = mark + 1; i < tail.size() && digits < 3 && tail[i] >= '0' && tail[i] <= '9'; ++i, ++digits)
      position = position * 10 + (tail[i] - '0');
    if (digits > 0 && position > 0) out->position = position;
  }

  size_t commas = 0;
  for (char c : list) commas += c == ',';
  // Each entry takes two commas, so "100,Ann,90,Bob,P2" gives 2 entries; the count is capped at
  // the table's rows.
  const int pairs = int(commas / 2 < size_t(kRankingTableRows) ? commas / 2 : kRankingTableRows);
  size_t at = 0;
  for (int k = 0; k < pairs; ++k) {
    RankingEntry& e = out->entries[k];
    const size_t scoreEnd = list.find(',', at);
    const size_t nameEnd = list.find(',', scoreEnd + 1);
    int32_t score = 0;
    // The view ends at the score's comma, so the number cannot run into the name; a score that
    // does not read stays 0.
    ReadInt(list.substr(0, scoreEnd), at, &score);
    // Ranks come from the order of the rows, not from the reply.
    e.rank = int16_t(k + 1);
    e.score = score;
    const std::string name(list.substr(scoreEnd + 1, nameEnd - scoreEnd - 1));
    const int keep = SjisFitLength(name.c_str(), kRankingNameBytes - 1);
    // The memset at the start leaves the 0 after the name.
    std::memcpy(e.name, name.data(), size_t(keep));
    at = nameEnd + 1;
  }
  out->count = pairs;
  return 0;
}
