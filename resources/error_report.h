// How resource code reports a failure to the player. The library only formats
// a clear English line and names the kind of failure; whoever runs the library
// decides how to show it: the game's shell puts it in a system message box
// (with the player's own language table where a kind has an entry there), the
// tools print it on stderr. Until something is installed the line goes to
// stderr.
#pragma once

enum class ResourceError {
  kArchiveOpen,   // an archive file missing or unreadable; the text names the path
  kWrongFormat,   // not an LE-7 archive
  kCorrupt,       // a damaged archive, packed stream or file
  kEntryMissing,  // a path not in the archive
  kWriteFailed,   // a file (options, save) could not be written
  kOutOfMemory,   // also sets the out-of-memory bit of ErrorFlags
  kWrongVersion,  // the data archive belongs to another version; the subject names it
};

// `subject` is what failed as the game names it: the archive or file path
// (kArchiveOpen, kWriteFailed), the entry path in Shift-JIS (kEntryMissing),
// otherwise "". `textUtf8` is the whole line in English.
using ResourceErrorReporter = void (*)(ResourceError kind, const char* subject, const char* textUtf8);

// Installs the reporter (nullptr: back to stderr).
void SetResourceErrorReporter(ResourceErrorReporter reporter);

// Formats one line (printf style, UTF-8) and hands it to the reporter.
[[gnu::format(printf, 3, 4)]] void ReportResourceError(ResourceError kind, const char* subject, const char* format,
                                                       ...);
