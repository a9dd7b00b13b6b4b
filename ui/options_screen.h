// The options screen: language, music and sound effects with their volumes,
// difficulty, and this game's own settings (full screen, scaling, the ranking
// server).
// It edits a copy and applies it when it closes; there is no cancel.
#pragma once

#include <string>

#include "resources/options.h"
#include "ui/hot_spots.h"

enum OptionsMode {
  kOptionsFirstRun = 0,  // the first start: control 0 closes, difficulty fixed
  kOptionsGame = 1,      // from the dungeon: control 0 is "Save & Quit"
  kOptionsBattle = 2,    // from a battle: "Save & Quit" withheld, difficulty fixed
};

// Runs the screen ("options"). 0 closed (the copy applied and stored); -1 the
// window was closed, or "Save & Quit" was chosen (the game saved, the program
// ends).
[[nodiscard]] int RunOptions(OptionsMode mode);

// --- For tests: the screen's state and one frame ------------------------------
enum OptionsControl {
  kControlClose = 0,
  kControlLanguage,
  kControlMusic,
  kControlEffects,
  kControlDifficulty,
  kControlMusicVolume,
  kControlEffectsVolume,
  kControlFullScreen,
  kControlScaling,
  kControlServer,
  kOptionsControlCount,
};
struct OptionsScreenState {
  OptionsMode mode;
  OptionsRecord edit;
  int fullScreen;  // settings choice: 0 ask, 1 yes, 2 no
  int scaling;     // 0 sharp, 1 whole
  std::string server;  // the ranking server's setting: "host[:port]", "" for none
  int dragging;    // the volume slider the left button holds, -1 none
  HotSpot controls[kOptionsControlCount + 1];
  HotSpotList list;
};
OptionsScreenState& OptionsScreen();
// The controls' rectangles, in OptionsControl order.
extern const Rect kOptionsControlRects[kOptionsControlCount];
// Sets up the state for the mode from Options and the settings.
void ResetOptionsScreen(OptionsMode mode);
// One frame over BackdropBuffer: 0 stays, 1 closes with apply, 2 "Save & Quit",
// -1 the window was closed (during the server's text entry).
int OptionsFrame(int frame);
// Draws the panel with the edit copy onto the surface.
void DrawOptionsPanel(const Surface& surface);
