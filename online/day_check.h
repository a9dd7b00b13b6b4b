// The server day: battle mode may start once per day the server counts.
#pragma once

#include <cstdint>

// Asks NetServer() for "/day.php" and reads day and time from the reply.
// 0, or -1 for any failure (no connection, empty reply, missing markers,
// window closed; NetWindowClosed() tells the last apart).
int DayCheck(int32_t* day, int32_t* time);
