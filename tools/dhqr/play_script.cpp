/*
 * Turns script text into a list of PlayAction records, one per non-empty line. ParsePlayScript
 * strips each line's comment and outer spaces, splits it into words and finds the verb in kVerbs.
 * It checks the word count against that entry's bounds, then lets ParseArguments fill the action's
 * fields for that verb. Key words go through ParseKeyName, which resolves named keys, letters,
 * digits and F1 to F12, and joins modifier combinations written with '+'. The first bad line stops
 * parsing with a "line N: ..." message and an empty list.
 */
#include "tools/dhqr/play_script.h"

#include <cctype>
#include <charconv>
#include <iterator>

#include "platform/kit_keys.h"
#include "platform/sjis.h"

namespace {
// modifier marks the keys that may stand before a '+' in a combination.
struct KeyName {
  const char* name;
  int code;
  bool modifier;
};
constexpr KeyName kNamedKeys[] = {
    {"Enter", KitKeyEnter, false},      {"Escape", KitKeyEscape, false},
    {"Space", KitKeySpace, false},      {"Tab", KitKeyTab, false},
    {"Backspace", KitKeyBackspace, false}, {"Delete", KitKeyDelete, false},
    {"Up", KitKeyUp, false},            {"Down", KitKeyDown, false},
    {"Left", KitKeyLeft, false},        {"Right", KitKeyRight, false},
    {"Home", KitKeyHome, false},        {"End", KitKeyEnd, false},
    {"PageUp", KitKeyPageUp, false},    {"PageDown", KitKeyPageDown, false},
    {"Ctrl", KitKeyLeftCtrl, true},     {"Shift", KitKeyLeftShift, true},
    {"Alt", KitKeyLeftAlt, true},       {"RightCtrl", KitKeyRightCtrl, true},
    {"RightShift", KitKeyRightShift, true},
};
constexpr int kFunctionKeys[] = {KitKeyF1, KitKeyF2, KitKeyF3, KitKeyF4,  KitKeyF5,  KitKeyF6,
                                 KitKeyF7, KitKeyF8, KitKeyF9, KitKeyF10, KitKeyF11, KitKeyF12};
constexpr int kLetterKeys[] = {KitKeyA, KitKeyB, KitKeyC, KitKeyD, KitKeyE, KitKeyF, KitKeyG,
                               KitKeyH, KitKeyI, KitKeyJ, KitKeyK, KitKeyL, KitKeyM, KitKeyN,
                               KitKeyO, KitKeyP, KitKeyQ, KitKeyR, KitKeyS, KitKeyT, KitKeyU,
                               KitKeyV, KitKeyW, KitKeyX, KitKeyY, KitKeyZ};
constexpr int kDigitKeys[] = {KitKey0, KitKey1, KitKey2, KitKey3, KitKey4,
                              KitKey5, KitKey6, KitKey7, KitKey8, KitKey9};

// Game controller buttons, in PadButton's order.
constexpr const char* kPadButtons[] = {"A", "B", "X", "Y", "Back", "Start", "LB", "RB", "Up", "Down", "Left", "Right"};

// Equal length and equal letters ignoring ASCII case, so "enter" matches "Enter".
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// One key: its code and whether it is a modifier; code -1 for an unknown name.
KeyName OneKey(std::string_view name) {
  // Tries the named keys first, then a single letter or digit, then F1 to F12. Example: "f5" gives
  // KitKeyF5, "F05" and "F13" are unknown, and a lone "F" is the letter key.
  for (const KeyName& k : kNamedKeys)
    if (SameName(name, k.name)) return k;
  if (name.size() == 1) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (c >= 'A' && c <= 'Z') return {"", kLetterKeys[c - 'A'], false};
    if (c >= '0' && c <= '9') return {"", kDigitKeys[c - '0'], false};
  }
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc() && end == name.data() + name.size() && name[1] != '0' && n >= 1 && n <= 12)
      return {"", kFunctionKeys[n - 1], false};
  }
  return {"", -1, false};
}

// The whole token must be a number within low..high. "+5", " 5", "5x" and values beyond int all
// give false and leave *value untouched.
bool ParseInt(std::string_view token, int low, int high, int* value) {
  int v = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  if (ec != std::errc() || end != token.data() + token.size() || v < low || v > high) return false;
  *value = v;
  return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The line without its comment (a '#' at the start or after a space) and
// without surrounding spaces.
std::string_view StripLine(std::string_view line) {
  // A '#' inside a word is kept, so "shot a#b" keeps "a#b". A trailing '\r' from a CRLF file is
  // dropped with the spaces.
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) {
      line = line.substr(0, i);
      break;
    }
  while (!line.empty() && (IsSpace(line.back()) || line.back() == '\r')) line.remove_suffix(1);
  while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
  return line;
}

// Splits on runs of spaces and tabs, so no word is empty.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Allows at most 64 characters from letters, digits, '_', '-' and '.', not starting with '.', so
// ".." and names with '/' are refused.
bool IsFileName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

// ParsePlayScript checks the word count against minWords..maxWords before ParseArguments runs, so
// ParseArguments may read w[0] to w[minWords - 1] without a size check. `type` has a bound of 1 <<
// 20, so any count passes.
struct Verb {
  const char* name;
  PlayVerb verb;
  int minWords, maxWords;  // words after the verb
  const char* usage;
};
constexpr Verb kVerbs[] = {
    {"frames", PlayVerb::kFrames, 1, 1, "frames N"},
    {"wait", PlayVerb::kWait, 1, 2, "wait SCREEN [N]"},
    {"start", PlayVerb::kStart, 0, 2, "start [tutorial] [N]"},
    {"until", PlayVerb::kUntil, 2, 3, "until FIELD VALUE [N]"},
    {"move", PlayVerb::kMove, 2, 2, "move X Y"},
    {"click", PlayVerb::kClick, 2, 3, "click X Y [right]"},
    {"down", PlayVerb::kDown, 2, 3, "down X Y [right]"},
    {"up", PlayVerb::kUp, 0, 1, "up [right]"},
    {"press", PlayVerb::kPress, 1, 1, "press KEY"},
    {"hold", PlayVerb::kHold, 1, 1, "hold KEY"},
    {"release", PlayVerb::kRelease, 1, 1, "release KEY"},
    {"wheel", PlayVerb::kWheel, 1, 1, "wheel N"},
    {"type", PlayVerb::kType, 0, 1 << 20, "type TEXT"},
    {"answer", PlayVerb::kAnswer, 1, 1, "answer yes|no"},
    {"shot", PlayVerb::kShot, 1, 1, "shot NAME"},
    {"state", PlayVerb::kState, 0, 0, "state"},
    {"close", PlayVerb::kClose, 0, 0, "close"},
    {"tap", PlayVerb::kTap, 1, 3, "tap X Y [right] | tap KEY"},
    {"finger", PlayVerb::kFinger, 2, 2, "finger X Y"},
    {"pad", PlayVerb::kPad, 1, 2, "pad BUTTON [down|up]"},
    {"stick", PlayVerb::kStick, 3, 3, "stick left|right X Y"},
};

// Bounds for frame counts and coordinates; coordinates may lie well off the 960 x 540 screen.
constexpr int kMaxFrames = 100000000;
constexpr int kCoordinateLimit = 10000;

// Fills `action` from the words after the verb; "" or what is wrong.
std::string ParseArguments(const Verb& verb, std::string_view rest, const std::vector<std::string_view>& w,
                           PlayAction& action) {
  // Used only by verbs whose word count here is at least two.
  auto position = [&]() -> std::string {
    if (!ParseInt(w[0], -kCoordinateLimit, kCoordinateLimit, &action.x) ||
        !ParseInt(w[1], -kCoordinateLimit, kCoordinateLimit, &action.y))
      return "X and Y are whole numbers (the screen is 960 x 540)";
    return "";
  };
  auto button = [&](size_t at) -> std::string {
    // No word at that place means the left button.
    if (w.size() <= at) return "";
    if (w[at] != "right") return "the button is 'right' or left out";
    action.right = true;
    return "";
  };
  auto key = [&]() -> std::string {
    // An empty list means an unknown name or a combination ParseKeyName refused.
    action.keys = ParseKeyName(w[0]);
    return action.keys.empty() ? "unknown key '" + std::string(w[0]) + "'" : "";
  };
  switch (verb.verb) {
    case PlayVerb::kFrames:
      // 0 is allowed here, while the wait verbs need at least 1.
      return ParseInt(w[0], 0, kMaxFrames, &action.count) ? "" : "N is a frame count 0..100000000";
    case PlayVerb::kWait:
      action.text = w[0];
      action.count = kDefaultWaitFrames;
      if (w.size() > 1 && !ParseInt(w[1], 1, kMaxFrames, &action.count))
        return "N is a frame count 1..100000000";
      return "";
    case PlayVerb::kStart: {
      // "tutorial" stops at a new dungeon's tutorial offer instead of declining it.
      size_t at = 0;
      action.text = "dungeon";
      if (!w.empty() && w[0] == "tutorial") {
        action.text = "message";
        at = 1;
      }
      action.count = kDefaultWaitFrames;
      // `start 5 6` and `start tutorial 5 6` are refused here; `start foo` fails at the number
      // parse below.
      if (w.size() > at + 1) return "start takes [tutorial] [N]";
      if (w.size() > at && !ParseInt(w[at], 1, kMaxFrames, &action.count)) return "N is a frame count 1..100000000";
      return "";
    }
    case PlayVerb::kUntil:
      // Only letters pass: "renown" does and "tutorial_step" does not. StateNumber later builds
      // its search key from this name.
      for (char c : w[0])
        if (!std::isalpha(static_cast<unsigned char>(c))) return "FIELD is a state field's name (tutorialStep, renown ...)";
      action.text = w[0];
      if (!ParseInt(w[1], -kMaxFrames, kMaxFrames, &action.value)) return "VALUE is a whole number";
      action.count = kDefaultWaitFrames;
      if (w.size() > 2 && !ParseInt(w[2], 1, kMaxFrames, &action.count)) return "N is a frame count 1..100000000";
      return "";
    case PlayVerb::kMove:
    case PlayVerb::kFinger:
      return position();
    case PlayVerb::kPad: {
      // The button's index in kPadButtons, matched ignoring case, becomes value and later the
      // PadButton.
      action.value = -1;
      for (int i = 0; i < static_cast<int>(std::size(kPadButtons)); ++i)
        if (SameName(w[0], kPadButtons[i])) action.value = i;
      if (action.value < 0) return "BUTTON is A B X Y Back Start LB RB Up Down Left Right";
      if (w.size() > 1 && w[1] != "down" && w[1] != "up") return "the change is 'down', 'up' or left out";
      // No change word means a press that is released at the next boundary.
      action.padChange = w.size() == 1 ? PlayAction::kPadPress : w[1] == "down" ? PlayAction::kPadDown : PlayAction::kPadUp;
      return "";
    }
    case PlayVerb::kStick:
      if (w[0] != "left" && w[0] != "right") return "the stick is 'left' or 'right'";
      action.right = w[0] == "right";
      if (!ParseInt(w[1], -100, 100, &action.x) || !ParseInt(w[2], -100, 100, &action.y))
        return "X and Y are the tilt in percent, -100..100 (Y down)";
      return "";
    case PlayVerb::kTap:
      // One word is a key, so `tap 5` taps the digit key 5, not a point.
      if (w.size() == 1) return key();
      if (std::string e = position(); !e.empty()) return e;
      return button(2);
    case PlayVerb::kClick:
    case PlayVerb::kDown:
      if (std::string e = position(); !e.empty()) return e;
      return button(2);
    case PlayVerb::kUp:
      return button(0);
    case PlayVerb::kPress:
    case PlayVerb::kHold:
    case PlayVerb::kRelease:
      return key();
    case PlayVerb::kWheel:
      return ParseInt(w[0], -1000, 1000, &action.count) ? "" : "N is a notch count -1000..1000";
    case PlayVerb::kType: {
      std::string sjis;
      // rest keeps the text's inner spacing, but StripLine has already cut any ' #' comment, so
      // `type a # b` types "a". The conversion is tried now so that Carry can ignore its result.
      action.text = rest;
      if (!Utf8ToSjis(action.text, sjis)) return "the text has a character with no Shift-JIS form";
      return "";
    }
    case PlayVerb::kAnswer:
      if (w[0] != "yes" && w[0] != "no") return "the answer is yes or no";
      action.count = w[0] == "yes" ? 1 : 0;
      return "";
    case PlayVerb::kShot:
      if (!IsFileName(w[0])) return "NAME is letters, digits, '_', '-' and '.' (no folders)";
      action.text = w[0];
      return "";
    case PlayVerb::kState:
    case PlayVerb::kClose:
      return "";
  }
  return "";
}
}  // namespace

// Splits at '+' and requires every part before the last to be a modifier. "Ctrl+Shift+S" gives
// three codes, "S+Ctrl" and "Ctrl+" give an empty list, and "Ctrl+Shift" alone is accepted.
std::vector<int> ParseKeyName(std::string_view name) {
  std::vector<int> keys;
  while (true) {
    const size_t plus = name.find('+');
    const KeyName key = OneKey(name.substr(0, plus));
    if (key.code < 0) return {};
    keys.push_back(key.code);
    if (plus == std::string_view::npos) return keys;
    if (!key.modifier) return {};  // only Ctrl, Shift and Alt combine
    name.remove_prefix(plus + 1);
  }
}

// Every physical line counts toward lineNumber, blank and comment lines included, so errors name
// the line in the file. Returns 0, or -1 with actions emptied and error set.
int ParsePlayScript(std::string_view script, std::vector<PlayAction>& actions, std::string& error) {
  actions.clear();
  int lineNumber = 0;
  while (!script.empty()) {
    ++lineNumber;
    const size_t end = script.find('\n');
    const std::string_view line = StripLine(script.substr(0, end));
    // A last line without '\n' ends the loop, and a final '\n' adds no empty line.
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    if (line.empty()) continue;

    std::vector<std::string_view> words = Words(line);
    // The stripped line is non-empty and starts with a non-space, so words has at least one entry.
    const std::string_view name = words[0];
    words.erase(words.begin());
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNumber) + ": " + what;
      actions.clear();
      return -1;
    };
    const Verb* verb = nullptr;
    // Verb names match case-sensitively, unlike key and pad button names.
    for (const Verb& v : kVerbs)
      if (name == v.name) verb = &v;
    if (!verb) return fail("unknown action '" + std::string(name) + "'");
    if (static_cast<int>(words.size()) < verb->minWords || static_cast<int>(words.size()) > verb->maxWords)
      return fail("usage: " + std::string(verb->usage));

    PlayAction action;
    action.verb = verb->verb;
    action.line = lineNumber;
    // rest is the line after the verb name, which `type` uses whole.
    std::string_view rest = line.substr(name.size());
    while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
    if (std::string what = ParseArguments(*verb, rest, words, action); !what.empty())
      return fail(std::string(verb->name) + ": " + what);
    actions.push_back(std::move(action));
  }
  return 0;
}
