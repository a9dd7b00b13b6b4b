/*
 * Gives a time's local date as the number of days since 1970-01-01.
 */
#include "online/calendar_day.h"

namespace {
// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080; 584388 + 135080 − 719468 = 0.
  return era * 146097 + doe - 719468;
}
}  // namespace

int32_t CalendarDay(time_t now) {
  tm local{};
  localtime_r(&now, &local);
  return int32_t(DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
}
