/*
 * Provides the fallback event handler and a fixed log of event lines. Events() returns the
 * installed handler, or else the headless one. The headless handler drops sounds, writes messages
 * through FormatSimMessage and scenes as short lines into SimLogAdd, and answers every scene with
 * 0, so a step never waits. The log is a static ring of 1024 lines of 160 bytes: g_logFirst is the
 * oldest slot, g_logCount the lines kept and g_logDropped the lines overwritten since the last
 * clear.
 */
#include "sim/sim_events.h"

#include <cstdio>
#include <cstring>

#include "dungeon/content_names.h"
#include "dungeon/content_tables.h"

namespace {

constexpr int kLogLines = 1024;
constexpr int kLineSize = 160;
char g_log[kLogLines][kLineSize];
int g_logFirst = 0;
int g_logCount = 0;
int g_logDropped = 0;

// English words for the ticker messages a step can log; the game shows the
// language table's own texts instead.
const char* TemplateFor(int entry) {
  switch (entry) {
    case 352: return "The heroes on floor %d lost all their satisfaction";
    case 353: return "%s can now be placed in treasure boxes";
    case 362: return "Floor %d: %s reached level %d and can be trained";
    case 363: return "A monster can now be paired";
    case 364: return "Floor %d: %s reached its maximum level";
    case 365: return "A party of %d heroes entered the dungeon";
    case 366: return "%s has entered the dungeon";
    case 367: return "A %s left satisfied: Renown +%d";
    case 368: return "A %s left unsatisfied: Renown %d";
    case 369: return "%s is gone from the dungeon";
    case 370: return "A hero died unhappy on floor %d: Renown %d";
    case 371: return "Floor %d: an egg is ready to hatch";
    case 375: return "You received a Dragon Egg as a gift (unit %d)";
    case 391: return "Your dungeon entered the world top %d";
    case 392: return "Your dungeon is number %d in the world";
    case 474: return "%s reached level %d and can be trained";
    case 475: return "%s reached its maximum level";
    default: return nullptr;
  }
}

class HeadlessEvents final : public SimEvents {
 public:
  void Sound(int) override {}
  void NamedSound(const char*) override {}
  void SoundFileByIndex(int) override {}
  void MusicChanged() override { SimLogAdd("music changes"); }
  void Message(int entry, const MessageArgs& args) override {
    char line[kLineSize];
    FormatSimMessage(entry, args, line, sizeof line);
    SimLogAdd(line);
  }
  // Returning 0 reports the scene as finished, not closed.
  int ClassIntroduction(int unitId) override {
    char line[64];
    std::snprintf(line, sizeof line, "a new hero class appears (unit %d)", unitId);
    SimLogAdd(line);
    return 0;
  }
  int ResearchUnlocked(int item) override {
    // An out-of-range item logs nothing and still answers 0.
    if (item < 0 || item >= kItemDefCount) return 0;
    Message(353, MessageArgs().Str(ItemName(item)));
    return 0;
  }
  int RankEvent(int tier, int rank) override {
    char line[64];
    std::snprintf(line, sizeof line, "rank event: tier %d, rank %d", tier, rank);
    SimLogAdd(line);
    return 0;
  }
  int CompletionSequence() override {
    SimLogAdd("the dungeon is completed");
    return 0;
  }
  void SaveGame() override { SimLogAdd("game saved"); }
  void FloorReshaped(int) override {}
};

HeadlessEvents g_headless;
SimEvents* g_handler = nullptr;

}  // namespace

// A handler installed with SetSimEvents must outlive its use here; nullptr brings back the
// headless handler.
SimEvents& Events() { return g_handler ? *g_handler : g_headless; }
void SetSimEvents(SimEvents* handler) { g_handler = handler; }

int SimLogCount() { return g_logCount; }
const char* SimLogLine(int index) {
  if (index < 0 || index >= g_logCount) return "";
  // The index counts from the oldest line: with first 1020 and 10 lines, index 5 reads slot 1025 %
  // 1024 = 1. Out-of-range indexes get "".
  return g_log[(g_logFirst + index) % kLogLines];
}
int SimLogDropped() { return g_logDropped; }
// Resets only the positions; the old text stays in the slots until it is overwritten.
void SimLogClear() { g_logFirst = g_logCount = g_logDropped = 0; }

void SimLogAdd(const char* line) {
  int slot;
  // A full ring overwrites its oldest line and moves g_logFirst past it, so the count stays at
  // 1024.
  if (g_logCount < kLogLines) {
    slot = (g_logFirst + g_logCount++) % kLogLines;
  } else {
    slot = g_logFirst;
    g_logFirst = (g_logFirst + 1) % kLogLines;
    ++g_logDropped;
  }
  // Lines longer than 159 bytes are cut.
  std::snprintf(g_log[slot], kLineSize, "%s", line);
}

void FormatSimMessage(int entry, const MessageArgs& args, char* buffer, int size) {
  const char* tmpl = TemplateFor(entry);
  if (!tmpl) {
    int n = std::snprintf(buffer, size, "message %d", entry);
    // snprintf returns the full length it wanted, so after a cut n reaches size and the loop
    // stops.
    for (int i = 0; i < args.count && n < size; ++i) {
      n += args.isText[i] ? std::snprintf(buffer + n, size - n, " %s", args.text[i])
                          : std::snprintf(buffer + n, size - n, " %d", args.number[i]);
    }
    return;
  }
  // Walk the template, taking the values in order (each %d or %s uses the next).
  int out = 0, arg = 0;
  // Stops one byte short to leave room for the terminator; size must be at least 1.
  for (const char* p = tmpl; *p && out < size - 1; ++p) {
    // Only %d and %s take values; any other % is copied as text. A missing value prints "?", and
    // extra values are ignored.
    if (p[0] == '%' && (p[1] == 'd' || p[1] == 's')) {
      char value[64] = "?";
      if (arg < args.count) {
        if (args.isText[arg]) std::snprintf(value, sizeof value, "%s", args.text[arg]);
        else std::snprintf(value, sizeof value, "%d", args.number[arg]);
      }
      ++arg;
      for (const char* v = value; *v && out < size - 1; ++v) buffer[out++] = *v;
      // Skips the conversion letter, which the loop's ++p would otherwise copy.
      ++p;
    } else {
      buffer[out++] = *p;
    }
  }
  buffer[out] = 0;
}
