// dhqr-tool: the project's command line for archives, images, texts, saves and
// headless games. Commands register themselves (command.h).
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/headless_kit.h"
#include "platform/kit.h"
#include "resources/error_report.h"
#include "tools/dhqr/command.h"

namespace {
// A function-local static, so registrars in other files, which run during static initialisation in
// no fixed order, always find the vector already constructed.
std::vector<DhqrCommand>& Registry() {
  static std::vector<DhqrCommand> commands;
  return commands;
}

// Number of words of `name` matched by args[0..], or 0 if they differ.
int MatchWords(const char* name, int argc, char** args) {
  int words = 0;
  const char* rest = name;
  while (*rest) {
    const char* end = std::strchr(rest, ' ');
    const size_t length = end ? static_cast<size_t>(end - rest) : std::strlen(rest);
    // Each word of name must equal one whole argument: "lzss pack" against "lzss" "pack" "a"
    // matches 2 words, while against "lzss" "packx" it gives 0, as it does when the arguments run
    // out first.
    if (words >= argc || std::strlen(args[words]) != length || std::strncmp(args[words], rest, length) != 0)
      return 0;
    ++words;
    rest += length;
    if (*rest == ' ') ++rest;
  }
  return words;
}

// True when `name` is a several-word command whose first word is `word`.
bool InGroup(const char* name, const char* word) {
  const size_t length = std::strlen(word);
  // For word "lzss", the name "lzss unpack" continues with a space and so is in the group; a name
  // that is just "lzss", or "lzssx ...", is not.
  return std::strncmp(name, word, length) == 0 && name[length] == ' ';
}

void PrintUsage(FILE* out, const DhqrCommand& command) {
  std::fprintf(out, "usage: dhqr-tool %s%s%s\n", command.name, command.arguments[0] ? " " : "",
               command.arguments);
}

int RunHelp(int, char**) {
  std::printf("dhqr-tool COMMAND [ARGUMENTS]\n\n");
  // Summaries line up after the usual usage lines; a longer one gets its
  // summary on the next line.
  constexpr size_t kColumn = 34;
  for (const DhqrCommand& c : DhqrCommands()) {
    const std::string left = std::string(c.name) + (c.arguments[0] ? " " : "") + c.arguments;
    // The left column is padded to 34 characters; a 40-character usage is printed alone, with its
    // summary on the next line after 34 spaces of padding.
    if (left.size() <= kColumn)
      std::printf("  %-*s  %s\n", static_cast<int>(kColumn), left.c_str(), c.summary);
    else
      std::printf("  %s\n  %-*s  %s\n", left.c_str(), static_cast<int>(kColumn), "", c.summary);
    if (c.details) std::printf("\n%s\n", c.details);
  }
  return 0;
}
DhqrRegistrar g_help({"help", "", "list every command", RunHelp});

// Library errors (archives, options, ...) become the tool's one failure line.
void PrintResourceError(ResourceError, const char*, const char* textUtf8) {
  // Only the UTF-8 text is printed; the error kind and the second argument are ignored.
  std::fprintf(stderr, "dhqr-tool: %s\n", textUtf8);
}
}  // namespace

DhqrRegistrar::DhqrRegistrar(const DhqrCommand& command) {
  auto& commands = Registry();
  // Inserting at the lower bound keeps the registry sorted by strcmp on name, so help and group
  // listings come out in that order whatever order the registrars run in.
  auto at = std::lower_bound(commands.begin(), commands.end(), command,
                             [](const DhqrCommand& a, const DhqrCommand& b) { return std::strcmp(a.name, b.name) < 0; });
  commands.insert(at, command);
}

const std::vector<DhqrCommand>& DhqrCommands() { return Registry(); }

namespace {
int PrintFailure(int status, const char* format, va_list args) {
  char line[2048];
  // A message longer than the buffer is cut off at 2047 characters.
  std::vsnprintf(line, sizeof line, format, args);
  std::fprintf(stderr, "dhqr-tool: %s\n", line);
  return status;
}
}  // namespace

int DhqrFail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int status = PrintFailure(kDhqrExitFailure, format, args);
  va_end(args);
  return status;
}

int DhqrBadInput(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int status = PrintFailure(kDhqrExitBadInput, format, args);
  va_end(args);
  return status;
}

int main(int argc, char** argv) {
  // The headless backend is installed before KitInit, and the error reporter is set before any
  // command runs, so library errors come out as dhqr-tool lines.
  static HeadlessKit kit;
  KitUseBackend(&kit);
  KitInit();
  SetResourceErrorReporter(PrintResourceError);

  // With no command at all, the list of commands is printed, but the exit is the usage status,
  // unlike an explicit help.
  if (argc < 2) {
    RunHelp(0, nullptr);
    return kDhqrExitUsage;
  }
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) return RunHelp(0, nullptr);
  const DhqrCommand* best = nullptr;
  int bestWords = 0;
  for (const DhqrCommand& c : DhqrCommands()) {
    const int words = MatchWords(c.name, argc - 1, argv + 1);
    // The strict comparison keeps the first of equally long matches, and the longest match wins,
    // so a two-word name beats a one-word name that is its first word.
    if (words > bestWords) best = &c, bestWords = words;
  }
  // Nothing matched: if argv[1] is the first word of some several-word names, that group's usages
  // are listed instead of calling the command unknown.
  if (!best) {
    const bool group = std::any_of(DhqrCommands().begin(), DhqrCommands().end(),
                                   [&](const DhqrCommand& c) { return InGroup(c.name, argv[1]); });
    if (group) {
      std::fprintf(stderr, "dhqr-tool: '%s' needs one of:\n", argv[1]);
      for (const DhqrCommand& c : DhqrCommands())
        if (InGroup(c.name, argv[1])) PrintUsage(stderr, c);
    } else {
      std::fprintf(stderr, "dhqr-tool: unknown command '%s' (try dhqr-tool help)\n", argv[1]);
    }
    return kDhqrExitUsage;
  }
  // argv[bestWords] becomes the command's argv[0]; it sees the name as one string.
  char** args = argv + bestWords;
  // The slot is saved and put back after the run, so argv is left as main received it.
  const char* saved = args[0];
  args[0] = const_cast<char*>(best->name);
  const int status = best->run(argc - bestWords, args);
  args[0] = const_cast<char*>(saved);
  // A command that returns the usage status gets its usage line printed here, so the command only
  // has to return that status.
  if (status == kDhqrExitUsage) PrintUsage(stderr, *best);
  // Bad input leaves the process with the usage status, but because the check above tests only
  // kDhqrExitUsage, no usage line follows the command's own message.
  return status == kDhqrExitBadInput ? kDhqrExitUsage : status;
}
