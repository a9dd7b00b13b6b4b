#include "ui/game_screen.h"

#include <cstdio>
#include <cstring>

#include "dungeon/dungeon_map.h"
#include "dungeon/game_state.h"
#include "dungeon/heightmap.h"
#include "dungeon/save_game.h"
#include "dungeon/terrain_draw.h"
#include "platform/kit.h"
#include "render/frame_image.h"
#include "render/renderer.h"
#include "resources/options.h"
#include "resources/sound.h"
#include "shell/frame_loop.h"
#include "shell/input.h"
#include "sim/effects.h"
#include "sim/new_game.h"
#include "text/built_in_words.h"
#include "ui/dungeon_screen.h"
#include "ui/highlights.h"
#include "ui/panels.h"
#include "ui/presentation.h"
#include "ui/ticker_messages.h"

uint8_t InGame = 0;

namespace {
DungeonScreenState g_screen;

bool TutorialFinished() { return (State().ProgressFlags & ProgressTutorialDone) != 0; }

constexpr int kSavingText = 461;
constexpr int kSavingBannerFrames = 15;  // half a second at the game's rate

}  // namespace

void SetUpCommandBar() {
  DungeonScreenState& d = g_screen;
  for (int i = 0; i < kDungeonCommandCount; ++i) {
    const Rect& r = kDungeonCommandRects[i];
    d.commands[i] = {kHotSpotNormal, r.x, r.y, r.width, r.height, DrawStandardHighlight, 0};
  }
  // The floor arrows glow in their own way; spare 1 turns the glow upside down.
  d.commands[CommandFloorUp].draw = d.commands[CommandFloorDown].draw = DrawFloorArrowHighlight;
  d.commands[CommandFloorDown].spare = 1;
  d.commands[kDungeonCommandCount] = {};
  d.bar = {d.commands, -1, kPhaseIdle};
  ResetHotSpots(d.bar);
}

DungeonScreenState& DungeonScreen() { return g_screen; }

int SlotSaveNumber() { return OptionSaveSlot(Options.optionFlags) + 1; }

int SaveRunningGame(int number) {
  UpdatePlayTime();
  if (State().PlayTime == 0) State().PlayTime = 1;
  const int r = SaveGame(number);
  // Only a written save is announced: a failed write has told the player itself.
  if (r == 0) TickerMessage(378, MessageArgs());
  return r;
}

void SaveToSlotWithTicker() { SaveRunningGame(SlotSaveNumber()); }

bool FloorUnlocked(int k) { return k >= 0 && k < kFloorCount && ((State().UnlockedFloors >> k) & 1); }

void ShowFloor(int k) {
  GameState& s = State();
  s.ShownFloor = s.CurrentFloor = static_cast<uint8_t>(k);
  BindFloor(k);
  TerrainPalettes() = FloorPalettes(k);
}

int DungeonMusicIndex() {
  if (Run().GameSpeed == 0) return 1;
  return (State().BossFlags & BossPartyInside) ? 0 : 2;
}

bool MusicSilenced() { return State().MusicChoice == kMusicSilenced; }

void SilenceMusic(bool silenced) {
  if (silenced) {
    PlayMusicTrack(-1);
    State().MusicChoice = kMusicSilenced;
    return;
  }
  State().MusicChoice = 0;
  StartMusic(DungeonMusicIndex());
}

void StartMusic(int index) {
  if (MusicSilenced()) return;
  State().MusicChoice = static_cast<uint8_t>(index);
  PlayMusicTrack(index);
}

void RestartChosenMusic() {
  if (!MusicSilenced()) PlayMusicTrack(State().MusicChoice);
}

void SelectDungeonMusic() {
  // A silenced game that was just loaded may still have the title's music.
  if (MusicSilenced()) {
    if (CurrentMusicTrack >= 0) PlayMusicTrack(-1);
    return;
  }
  const int index = DungeonMusicIndex();
  // Compared with the track loaded, not the stored choice: a loaded game's
  // choice, or a stopped track, must not keep its music from starting.
  if (index == CurrentMusicTrack && (MusicState & kMusicLoaded)) return;
  StartMusic(index);
}

void ApplyCommandAvailability() {
  uint32_t disabled = 0;
  const GameState& s = State();
  if (InBattleMode()) {
    disabled = ~((1u << CommandStatus) | (1u << CommandSpeed) | (1u << CommandHelp) | (1u << CommandOptions));
  } else if (!TutorialFinished()) {
    const int step = s.TutorialStep;
    if (step <= 6) disabled |= 1u << CommandMonster;
    if (step <= 10) disabled |= 1u << CommandBox;
    if (step <= 15) disabled |= 1u << CommandTrap;
    if (step <= 12) disabled |= 1u << CommandStairs;
    if (step <= 11) disabled |= 1u << CommandMenu;
    if (step < 2) disabled |= 1u << CommandSpeed;
    else if (step <= 8) disabled |= 1u << CommandTerrain;
  }
  DisabledCommands = disabled & ((1u << kDungeonCommandCount) - 1);
  for (int i = 0; i < kDungeonCommandCount; ++i)
    g_screen.commands[i].state = (DisabledCommands >> i) & 1 ? kHotSpotDisabled : kHotSpotNormal;
}

int LoadSavedGame(int slotOffset) {
  if (LoadGame(SlotSaveNumber() + slotOffset) != 0) return NewGame() == -1 ? -1 : 1;
  GameState& s = State();
  BindFloor(s.CurrentFloor < kFloorCount ? s.CurrentFloor : 0);
  RecountDungeon();
  if (s.BuildTool != 9) s.BuildTool = 0;
  if (s.ShownFloor > 5) s.ShownFloor = 5;
  ShowFloor(s.ShownFloor);
  return 0;
}

int QuickSave(int slotOffset) {
  PlayEffect(10);
  DrawBanner(FrameSurface, GameTextOr(kSavingText, "Saving..."));
  if (PresentPlain() == -1) return -1;
  // The done sound only for a save that was written: a failed one has said so.
  if (SaveRunningGame(SlotSaveNumber() + slotOffset) == 0) PlayEffect(3);
  // The banner stays long enough to be read: a save takes a moment only.
  if (RunTimedFrames(CurrentRate(), [](int) { return 0; }, kSavingBannerFrames, false) == -1) return -1;
  ClearInput();
  return 0;
}

std::string GameScreenStateFields() {
  const GameState& s = State();
  char text[200];
  std::snprintf(text, sizeof text,
                "\"gameSpeed\":%d,\"shownFloor\":%d,\"buildTool\":%d,\"tutorialStep\":%d,\"inGame\":%d,\"music\":%d,"
                "\"musicPlaying\":%s",
                Run().GameSpeed, s.ShownFloor, s.BuildTool, s.TutorialStep, InGame, CurrentMusicTrack,
                MusicPlaying() ? "true" : "false");
  return text;
}
