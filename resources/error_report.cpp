/*
 * Formats a report into a fixed buffer and passes it to the installed reporter, which starts as a
 * stderr printer and goes back to it when set to null.
 */
#include "resources/error_report.h"

#include <cstdarg>
#include <cstdio>

#include "resources/error_flags.h"

namespace {
void PrintToStderr(ResourceError, const char*, const char* textUtf8) { std::fprintf(stderr, "%s\n", textUtf8); }

ResourceErrorReporter g_reporter = PrintToStderr;
}  // namespace

void SetResourceErrorReporter(ResourceErrorReporter reporter) {
  g_reporter = reporter ? reporter : PrintToStderr;
}

void ReportResourceError(ResourceError kind, const char* subject, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // Longer lines are cut to 1023 bytes.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (kind == ResourceError::kOutOfMemory) ErrorFlags |= kErrorOutOfMemory;
  g_reporter(kind, subject, text);
}
