// The day count the battle keeps: a calendar date in the process's zone, the
// same count for the ranking server and for a machine without one.
#include "online/calendar_day.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {
// Sets TZ for the scope and puts the old one back.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(CalendarDay, CountsLocalDatesFrom1970) {
  struct Case {
    const char* zone;
    time_t now;
    int32_t day;
  } cases[] = {
      {"UTC", 0, 0},
      {"UTC", 86399, 0},
      {"UTC", 86400, 1},
      {"UTC", 1797249600, 20801},       // 2026-12-14 12:00 UTC
      {"Asia/Tokyo", 1797282000, 20802},  // 21:00 UTC is 06:00 on the 15th in Tokyo
      {"America/New_York", 1797210000, 20800},  // 01:00 UTC is still the 13th in New York
      {"UTC", 951782400, 11016},        // 2000-02-29
      {"UTC", -86400, -1},
  };
  for (const Case& c : cases) {
    const ZoneScope zone(c.zone);
    EXPECT_EQ(CalendarDay(c.now), c.day) << c.zone << " " << c.now;
  }
}
}  // namespace
