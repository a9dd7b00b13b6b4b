// Days as the battle counts them: whole days since 1970-01-01 by a calendar
// date, so the ranking server's day and a machine's own day are one count.
#pragma once

#include <cstdint>
#include <ctime>

// The date `now` falls on in the process's time zone (TZ), as a day number.
int32_t CalendarDay(time_t now);
