// The game screen's state and the pieces around its frame callback: loading
// and quick-saving, the floor shown, the dungeon music and
// which commands are available.
#pragma once

#include <cstdint>
#include <string>

#include "ui/dungeon_layout.h"
#include "ui/hot_spots.h"

// 1 while a game runs: from the game set-up until the next title sequence.
extern uint8_t InGame;

// What the dungeon screen keeps between frames besides the saved game and the
// run state (GameSpeed, SpeedSteps, TerrainDirection, PlacingUnit).
struct DungeonScreenState {
  HotSpot commands[kDungeonCommandCount + 1];  // the command bar and its terminator
  HotSpotList bar;
  uint8_t clickArmed;    // the left button went down inside the map view
  uint8_t hitVoices;     // hit sounds in a row (chooses a voice now and then)
  int8_t lastVoice;      // the voice effect played last
  uint8_t saveKeyDown;   // Ctrl+S saved and S is still held
  uint8_t chronicleKeyDown;  // C opened the chronicle and is still held
};
DungeonScreenState& DungeonScreen();

// Makes the command bar's hot spots, every command enabled.
void SetUpCommandBar();

// Loads the save of the options' slot + slotOffset (1 is the backup). 0 loaded;
// 1 when it could not be, and a new dungeon was made instead; -1 when the
// window was closed meanwhile.
[[nodiscard]] int LoadSavedGame(int slotOffset);
// "Saving..." shown for half a second around the save into the options' slot
// + slotOffset (1 is the backup). -1 when the window was closed while the
// banner was shown, else 0.
[[nodiscard]] int QuickSave(int slotOffset = 0);

// Saves the running game as save number `number` (SaveGame's result) and,
// only when the file was written, says so in the ticker: a failed write has
// told the player itself. A game saved within its first second counts as
// played for one second: a save of play time 0 would be refused when loaded.
int SaveRunningGame(int number);
// The save number of the options' slot.
int SlotSaveNumber();
// SaveRunningGame into the options' slot.
void SaveToSlotWithTicker();

// Shows floor k and makes it the one the tools act on.
void ShowFloor(int k);
// The music choice while the player has silenced the music from the dungeon
// menu: it holds, saved with the game, until the player lets the music play
// again there.
constexpr uint8_t kMusicSilenced = 0xFF;
bool MusicSilenced();
// Silences the music, or lets the music that fits the moment play again.
void SilenceMusic(bool silenced);
// Makes `index` the music choice and starts it, unless the music is silenced.
void StartMusic(int index);
// The chosen music from its start again (the options' music switched on or
// its volume changed), unless the music is silenced.
void RestartChosenMusic();
// Starts the music that fits the moment unless it is already playing (or
// the music is silenced): building (time stopped) 1, a boss party inside 0,
// otherwise 2.
void SelectDungeonMusic();
// The index SelectDungeonMusic would start.
int DungeonMusicIndex();
// Enables the commands the tutorial step and the battle mode allow.
void ApplyCommandAvailability();
// Whether floor k has been opened by stairs.
bool FloorUnlocked(int k);

// The screen's own values for a script's state line, as JSON members without
// braces: gameSpeed, shownFloor, buildTool, tutorialStep, inGame, music
// (the track loaded, -1 none) and musicPlaying (that track is sounding).
std::string GameScreenStateFields();
