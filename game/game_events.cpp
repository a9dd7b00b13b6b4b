#include "game/game_events.h"

#include "dungeon/game_state.h"
#include "dungeon/save_game.h"
#include "dungeon/units.h"
#include "render/renderer.h"
#include "resources/options.h"
#include "resources/sound.h"
#include "sim/effects.h"
#include "sim/sim_step.h"
#include "ui/dungeon_screen.h"
#include "ui/game_screen.h"
#include "ui/gift_egg.h"
#include "ui/hero_panels.h"
#include "ui/rank_events.h"
#include "ui/research_unlock.h"
#include "ui/ticker_messages.h"
#include "ui/transitions.h"

namespace {
bool g_backgroundStale = false;

class GameEvents final : public SimEvents {
 public:
  void Sound(int slot) override { PlayEffect(slot); }
  void NamedSound(const char* path) override { PlaySoundFile(path); }
  void SoundFileByIndex(int index) override {
    if (index >= 0 && index < kSoundFileCount) PlaySoundFile(SoundFileNames[index]);
  }
  void MusicChanged() override { SelectDungeonMusic(); }
  void Message(int entry, const MessageArgs& args) override {
    // The gift egg is shown in a panel of its own, by the stairs that bring it.
    if (entry != kGiftEggMessage) TickerMessage(entry, args);
  }
  int ClassIntroduction(int unit) override {
    return unit > 0 && unit < kUnitSlots ? ShowHeroDetail(UnitById(unit), true) : 0;
  }
  int ResearchUnlocked(int item) override { return ShowResearchUnlock(item); }
  int RankEvent(int tier, int rank) override { return RunRankEvent(tier, rank); }
  int CompletionSequence() override {
    StopMusic();
    PlaySoundFile("DATA\\change.ogg");
    // The dungeon as it stood at the end is kept in the backdrop, and the
    // closing fade turns it to white; the title follows.
    DrawDungeonScreen(BackdropBuffer, false, false);
    return FadeToWhite(FrameSurface) == -1 ? -1 : 0;
  }
  void SaveGame() override { SaveRunningGame(SlotSaveNumber()); }
  void FloorReshaped(int floor) override {
    if (floor == State().ShownFloor) g_backgroundStale = true;
  }
};

GameEvents g_events;
}  // namespace

void InstallGameEvents() {
  InstallSimulation();
  SetSimEvents(&g_events);
}

bool TakeBackgroundStale() {
  const bool stale = g_backgroundStale;
  g_backgroundStale = false;
  return stale;
}
