// The modal message dialog: text in a darkened window with one or two
// buttons, answered by a click (press and release on a button), Enter/Space
// (first button) or Escape/right button (second; the right button is ignored
// in YES/NO questions). Runs as "message".
#pragma once

#include "render/surface.h"
#include "ui/hot_spots.h"

enum MessageButtons { kButtonsOk = 0, kButtonsOkCancel = 1, kButtonsYesNo = 2, kButtonsUnknown = 3 };
enum MessageBackground { kBackdropAsIs = 0, kBackdropFadeDark = 1, kBackdropSoft = 2, kBackdropDarkSoft = 3 };

// The common colours: yellow bars over a dark yellow band, orange bars, no band.
constexpr int kMessageBarYellow = 0x7B26;
constexpr int kMessageBandYellow = 0x3DA1;
constexpr int kMessageBarOrange = 0x7D82;
constexpr int kNoBand = -1;

// 0 first button, 1 second button, -1 the window was closed. The window is
// sized to the text in font 1 and centred, moved by (dx, dy) and kept on the
// screen. Sound A answers the first button (and both with button set 0),
// sound B the second; numbers outside 0..81 play nothing.
[[nodiscard]] int ShowMessage(int dx, int dy, const char* text, int buttonSet, int background, int soundA,
                              int soundB, int barColour, int bandColour);

// --- For tests: the layout and the per-frame step ---------------------------
// Where the window for this text lands.
Rect MessageWindowRect(int dx, int dy, const char* text);
struct MessageDialogState {
  HotSpot buttons[3];  // two buttons and the terminator
  HotSpotList list;
  int soundA, soundB, buttonSet;
  bool armed;  // the click that opened the dialog has been released
};
MessageDialogState& MessageDialog();
void ResetMessageDialog();
// One frame over the composed backdrop: 0 stays, 1 first button, 2 second.
int MessageDialogFrame(int frame);
