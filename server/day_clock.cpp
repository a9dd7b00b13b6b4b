/*
 * Chooses the time zone that server days are counted in and converts between moments, day numbers
 * and calendar dates.
 */
#include "server/day_clock.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "online/calendar_day.h"

int SetDayZone(const char* zone) {
  // Rejects paths that climb out of the zone directory ("..", a leading "/") and any character
  // other than letters, digits and "/_-+".
  if (!zone || !*zone || std::strstr(zone, "..") || zone[0] == '/') return -1;
  for (const char* p = zone; *p; ++p)
    if (!std::isalnum(uint8_t(*p)) && !std::strchr("/_-+", *p)) return -1;
  std::error_code error;
  if (std::strcmp(zone, "UTC") != 0 &&
      !std::filesystem::is_regular_file(std::string("/usr/share/zoneinfo/") + zone, error))
    return -1;
  // TZ is process-wide, so tzset makes every later localtime_r call use the zone.
  setenv("TZ", zone, 1);
  tzset();
  return 0;
}

void ServerDay(time_t now, int32_t* day, int32_t* secondsIntoDay) {
  tm local{};
  localtime_r(&now, &local);
  *day = CalendarDay(now);
  *secondsIntoDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

void DayDate(int32_t day, int* year, int* month, int* dayOfMonth) {
  // The inverse of the day count (online/calendar_day.cpp).
  const int64_t z = int64_t(day) + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *dayOfMonth = int(doy - (153 * mp + 2) / 5 + 1);
  *month = int(mp < 10 ? mp + 3 : mp - 9);
  *year = int(yoe + era * 400 + (*month <= 2));
}
