// The battle's day: battle mode may start once per day the ranking server
// counts, or, with no server set, once per calendar day of this machine.
#pragma once

#include <cstdint>

// Asks NetServer() for "/day.php" and reads day and time from the reply.
// 0, or -1 for any failure (no connection, empty reply, missing markers,
// window closed; NetWindowClosed() tells the last apart).
int DayCheck(int32_t* day, int32_t* time);

// Today for the once-a-day rule: the server's day (DayCheck) when a ranking
// server is set, else the machine's calendar day (CalendarDay of the kit's
// calendar), which needs no network. 0, or -1 as DayCheck.
int BattleDay(int32_t* day);
