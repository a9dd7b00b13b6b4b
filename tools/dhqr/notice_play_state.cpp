// dhqr-tool play's "notice" field: the text of the notice waiting for the
// player, in UTF-8 as stored (colour codes included), while one waits.
#include <string>

#include "platform/sjis.h"
#include "tools/dhqr/json_text.h"
#include "tools/dhqr/play_state.h"
#include "ui/notice.h"

namespace {

std::string NoticeField() {
  const char* text = WaitingNoticeText();
  if (!text) return "";
  std::string out = "\"notice\":";
  AppendJsonString(out, SjisToUtf8Lossy(text));
  return out;
}

PlayStateRegistrar g_noticeField(NoticeField);

}  // namespace
