#include "shell/system_messages.h"

#include <string>

#include "platform/kit.h"
#include "platform/sjis.h"
#include "resources/error_report.h"
#include "shell/frame_loop.h"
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

// A table entry (Shift-JIS) with each "%s" replaced by the subject (UTF-8, a
// path as the system names it). Each piece is converted from its own encoding,
// and table text never reaches printf, so a damaged entry cannot misformat.
std::string WithSubject(const char* sjisEntry, const char* utf8Subject) {
  const std::string entry = ToUtf8(sjisEntry);
  std::string text;
  for (size_t i = 0; i < entry.size(); ++i) {
    if (entry[i] == '%' && i + 1 < entry.size() && (entry[i + 1] == 's' || entry[i + 1] == '%')) {
      text += entry[i + 1] == 's' ? std::string(utf8Subject) : std::string("%");
      ++i;
    } else {
      text += entry[i];
    }
  }
  return text;
}

void ReportToPlayer(ResourceError kind, const char* subject, const char* englishLine) {
  // Before the table has loaded, the library's own line is all there is to say.
  if (SysText.count == 0) {
    ShowErrorBox(englishLine);
    return;
  }
  switch (kind) {
    case ResourceError::kArchiveOpen:
      ShowErrorBox(WithSubject(GetText(SysText, 3), subject));
      break;
    case ResourceError::kWriteFailed:
      ShowSystemMessage("%s", GetText(SysText, 5));
      break;
    case ResourceError::kEntryMissing:
      ShowSystemMessage("%s", GetText(SysText, 6));
      break;
    case ResourceError::kWrongVersion:
      ShowErrorBox(WithSubject(GetText(SysText, 7), subject));
      break;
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
