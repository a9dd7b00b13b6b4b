#include "shell/system_messages.h"

#include <cstdio>
#include <string>

#include "platform/kit.h"
#include "platform/sjis.h"
#include "resources/error_report.h"
#include "shell/frame_loop.h"
#include "text/format_text.h"
#include "text/text_table.h"

namespace {
constexpr const char* kGameCaption = "迷宮経営SLG -Dreadhallow QR-";

// SysText is Shift-JIS; the kit's boxes take UTF-8.
std::string ToUtf8(const char* sjis) {
  std::string utf8;
  return SjisToUtf8(sjis, utf8) ? utf8 : std::string(sjis);
}

void ShowErrorBox(const std::string& utf8) {
  KitSetMouseCursorVisible(1);
  KitMessageBox(utf8.c_str(), kGameCaption, KitMessageOk);
  KitSetMouseCursorVisible(0);
}

// Entry 3 is used as a C format: allow only up to two "%s", so a damaged or
// edited table cannot make the formatter read what was never passed.
bool TakesAtMostTwoPaths(const char* format) {
  int paths = 0;
  for (const char* p = format; *p; p = SjisNext(p)) {
    if (*p != '%') continue;
    if (p[1] != 's' || ++paths > 2) return false;
    ++p;
  }
  return true;
}

void ReportToPlayer(ResourceError kind, const char* subject, const char* englishLine) {
  // Before the table has loaded, the library's own line is all there is to say.
  if (SysText.count == 0) {
    ShowErrorBox(englishLine);
    return;
  }
  switch (kind) {
    case ResourceError::kArchiveOpen: {
      const char* format = GetText(SysText, 3);
      if (!TakesAtMostTwoPaths(format)) {
        ShowErrorBox(englishLine);
        break;
      }
      char text[3136];
      std::snprintf(text, sizeof text, format, subject, subject);
      ShowErrorBox(ToUtf8(text));
      break;
    }
    case ResourceError::kWriteFailed:
      ShowSystemMessage("%s", GetText(SysText, 5));
      break;
    case ResourceError::kEntryMissing:
      ShowSystemMessage("%s", GetText(SysText, 6));
      break;
    case ResourceError::kWrongVersion: {
      char text[3136];
      FormatText(text, sizeof text, GetText(SysText, 7), subject, subject);
      ShowErrorBox(ToUtf8(text));
      break;
    }
    case ResourceError::kWrongFormat:
      ShowErrorBox("ファイル形式が違います！");
      break;
    case ResourceError::kCorrupt:
    case ResourceError::kOutOfMemory:
      ShowErrorBox(englishLine);
      break;
  }
}
}  // namespace

int LoadSystemText() { return LoadTextTable(SysText, "DATA\\sys.txt", "DATA.LE7"); }

void InstallResourceErrorMessages() { SetResourceErrorReporter(ReportToPlayer); }
