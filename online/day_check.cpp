/*
 * Gets the battle day from one HTTP request to the ranking server, or from the machine's local
 * date when no server is set.
 */
#include "online/day_check.h"

#include <memory>
#include <new>
#include <string>

#include "online/calendar_day.h"
#include "online/http_request.h"
#include "online/ranking_check.h"
#include "online/reply_parse.h"
#include "online/server_setting.h"
#include "platform/kit.h"
#include "resources/error_flags.h"

int DayCheck(int32_t* day, int32_t* time) {
  constexpr int kReplyBytes = 1024;
  std::unique_ptr<char[]> reply(new (std::nothrow) char[kReplyBytes]);
  if (!reply) {
    ErrorFlags |= kErrorOutOfMemory;
    return -1;
  }
  if (NetConnect() != 0) return -1;
  const std::string url = ServerAuthority(NetServer()) + kDayPath;
  const int received = NetGet(url.c_str(), reply.get(), kReplyBytes);
  // The connection is closed before the reply is checked, so it is released on every path after a
  // connect.
  NetClose();
  if (received <= 0) return -1;
  // NetGet stops below kReplyBytes, so the parse sees at most 1023 bytes.
  return ParseDayReply(reply.get(), size_t(received), day, time);
}

int BattleDay(int32_t* day) {
  if (!RankingServerSet()) {
    *day = CalendarDay(static_cast<time_t>(KitGetCalendarSeconds()));
    return 0;
  }
  int32_t time = 0;
  return DayCheck(day, &time);
}
