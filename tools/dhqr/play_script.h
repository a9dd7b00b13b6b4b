// The language of `dhqr-tool play` scripts: one action a line, '#' starts a
// comment. Parsing is separate from running, so a script with a fault is
// refused, naming its line, before the game starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class PlayVerb {
  kFrames,   // frames N
  kWait,     // wait SCREEN [N]
  kStart,    // start [tutorial] [N]
  kUntil,    // until FIELD VALUE [N]
  kMove,     // move X Y
  kClick,    // click X Y [right]
  kDown,     // down X Y [right]
  kUp,       // up [right]
  kPress,    // press KEY
  kHold,     // hold KEY
  kRelease,  // release KEY
  kWheel,    // wheel N
  kType,     // type TEXT
  kAnswer,   // answer yes|no
  kShot,     // shot NAME
  kState,    // state
  kClose,    // close
  kTap,      // tap X Y [right] | tap KEY
  kFinger,   // finger X Y
  kPad,      // pad BUTTON [down|up]
  kStick,    // stick left|right X Y
};

struct PlayAction {
  PlayVerb verb = PlayVerb::kState;
  int line = 0;
  int count = 0;    // frames, wait's, start's and until's limit, wheel notches, answer (1 yes, 0 no)
  int value = 0;    // until: the value the field must reach; pad: the button (PadButton)
  int x = 0, y = 0;
  bool right = false;  // the right button; stick: the right stick
  enum PadChange { kPadPress, kPadDown, kPadUp } padChange = kPadPress;
  std::vector<int> keys;  // kit key codes: the modifiers, then the key
  std::string text;       // wait, start: screen name; until: state field; type: UTF-8 text; shot: file name
};

// Frames a `wait` runs at most when the script gives no limit.
constexpr int kDefaultWaitFrames = 600;

// 0, or -1 with error = "line N: what is wrong".
int ParsePlayScript(std::string_view script, std::vector<PlayAction>& actions, std::string& error);

// A key name ("Enter", "F5", "Q", "7", "Ctrl+S") as kit key codes, modifiers
// first; empty when it is not a name the scripts know (the list is in
// `dhqr-tool help`).
std::vector<int> ParseKeyName(std::string_view name);
