// The server day: whole days since 1970-01-01 in the server's day zone, and
// the seconds since that day began.
#pragma once

#include <cstdint>
#include <ctime>

// Makes zone (an IANA name such as "Asia/Tokyo", or "UTC") the zone of every
// later ServerDay call; the process's TZ. 0, or -1 for a name that is not a
// zone installed on this machine.
int SetDayZone(const char* zone);
void ServerDay(time_t now, int32_t* day, int32_t* secondsIntoDay);
// The calendar date (year, month 1..12, day 1..31) of a server day.
void DayDate(int32_t day, int* year, int* month, int* dayOfMonth);
