/*
 * Connects the simulation to the shell. GameEvents receives the simulation's notices and turns
 * them into sounds, music changes, ticker lines, modal screens and saves. InstallGameEvents
 * installs the simulation and then registers the single g_events object with it. A reshape of the
 * shown floor raises a flag that TakeBackgroundStale hands out once and clears.
 */
#include "shell/game_events.h"

#include <cstdio>

#include "dungeon/game_state.h"
#include "dungeon/save_game.h"
#include "dungeon/units.h"
#include "resources/options.h"
#include "resources/sound.h"
#include "shell/game_screen.h"
#include "sim/effects.h"
#include "sim/sim_step.h"
#include "text/font.h"
#include "text/format_text.h"
#include "text/text_layout.h"
#include "text/text_table.h"
#include "ui/hero_panels.h"
#include "ui/rank_events.h"
#include "ui/research_unlock.h"

namespace {
// Set by FloorReshaped and read and cleared by TakeBackgroundStale, so any number of reshapes
// between two reads is reported once.
bool g_backgroundStale = false;

class GameEvents final : public SimEvents {
 public:
  void Sound(int slot) override { PlayEffect(slot); }
  void NamedSound(const char* path) override { PlaySoundFile(path); }
  void SoundFileByIndex(int index) override {
    // Indices outside the sound file table are ignored.
    if (index >= 0 && index < kSoundFileCount) PlaySoundFile(SoundFileNames[index]);
  }
  void MusicChanged() override { SelectDungeonMusic(); }
  void Message(int entry, const MessageArgs& args) override { TickerMessage(entry, args); }
  int ClassIntroduction(int unit) override {
    // Unit 0 and ids outside the unit slots show nothing and return 0.
    return unit > 0 && unit < kUnitSlots ? ShowHeroDetail(UnitById(unit), true) : 0;
  }
  int ResearchUnlocked(int item) override { return ShowResearchUnlock(item); }
  int RankEvent(int tier, int rank) override { return RunRankEvent(tier, rank); }
  int CompletionSequence() override {
    StopMusic();
    PlaySoundFile("DATA\\change.ogg");
    return 0;
  }
  void SaveGame() override { SaveRunningGame(SlotSaveNumber()); }
  void FloorReshaped(int floor) override {
    // Reshapes of floors that are not shown leave the background flag alone.
    if (floor == State().ShownFloor) g_backgroundStale = true;
  }
};

GameEvents g_events;
}  // namespace

void TickerText(const char* text) {
  MessageTicker& ticker = Ticker();
  const int line = ticker.next >= 0 && ticker.next < kTickerLines ? ticker.next : 0;
  std::snprintf(ticker.lines[line], kTickerLineSize, "%s", text);
  TickerAdd(line, MeasureLine(TextFonts[0], ticker.lines[line]), Run().GameSpeed);
}

void TickerMessage(int entry, const MessageArgs& args) {
  TextArg values[4] = {0, 0, 0, 0};
  // Only the first four values are kept, and each one is taken as text or as a number according to
  // isText.
  for (int i = 0; i < args.count && i < 4; ++i)
    values[i] = args.isText[i] ? TextArg(args.text[i]) : TextArg(args.number[i]);
  char text[kTickerLineSize];
  const char* format = GetText(GameText, entry);
  // Only the values the message has are passed: a format asking for more
  // writes nothing for them.
  switch (args.count) {
    case 0: FormatTextArgs(text, sizeof text, format, {}); break;
    case 1: FormatTextArgs(text, sizeof text, format, {values[0]}); break;
    case 2: FormatTextArgs(text, sizeof text, format, {values[0], values[1]}); break;
    case 3: FormatTextArgs(text, sizeof text, format, {values[0], values[1], values[2]}); break;
    // A count above four passes only the first four values.
    default: FormatTextArgs(text, sizeof text, format, {values[0], values[1], values[2], values[3]}); break;
  }
  TickerText(text);
}

void InstallGameEvents() {
  InstallSimulation();
  SetSimEvents(&g_events);
}

bool TakeBackgroundStale() {
  const bool stale = g_backgroundStale;
  g_backgroundStale = false;
  return stale;
}
